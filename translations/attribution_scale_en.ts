<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AttributionScreenContent</name>
    <message numerus="yes">
        <source>Machines of %n client(s)</source>
        <translation>
            <numerusform>Machines of %n client</numerusform>
            <numerusform>Machines of %n clients</numerusform>
        </translation>
    </message>
</context>
</TS>
