<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>VanStockTexts</name>
    <message numerus="yes">
        <source>%n item(s) to load</source>
        <translation>
            <numerusform>%n item to load</numerusform>
            <numerusform>%n items to load</numerusform>
        </translation>
    </message>
</context>
</TS>
