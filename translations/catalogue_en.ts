<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ZonesController</name>
    <message numerus="yes">
        <source>%n client(s)</source>
        <translation>
            <numerusform>%n client</numerusform>
            <numerusform>%n clients</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n client(s) will be reassigned</source>
        <translation>
            <numerusform>%n client will be reassigned</numerusform>
            <numerusform>%n clients will be reassigned</numerusform>
        </translation>
    </message>
</context>
</TS>
