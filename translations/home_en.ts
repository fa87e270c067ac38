<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>HomeTexts</name>
    <message numerus="yes">
        <source>%n clients have machines without valid serial</source>
        <translation>
            <numerusform>%n client has machines without valid serial</numerusform>
            <numerusform>%n clients have machines without valid serial</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n clients: zone, frequency or GPS missing</source>
        <translation>
            <numerusform>%n client: zone, frequency or GPS missing</numerusform>
            <numerusform>%n clients: zone, frequency or GPS missing</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n clients: incomplete contact info</source>
        <translation>
            <numerusform>%n client: incomplete contact info</numerusform>
            <numerusform>%n clients: incomplete contact info</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n machines without client</source>
        <translation>
            <numerusform>%n machine without client</numerusform>
            <numerusform>%n machines without client</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate serials</source>
        <translation>
            <numerusform>%n duplicate serial</numerusform>
            <numerusform>%n duplicate serials</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n temporary serials</source>
        <translation>
            <numerusform>%n temporary serial</numerusform>
            <numerusform>%n temporary serials</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n machines without location</source>
        <translation>
            <numerusform>%n machine without location</numerusform>
            <numerusform>%n machines without location</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n routes without operator</source>
        <translation>
            <numerusform>%n route without operator</numerusform>
            <numerusform>%n routes without operator</numerusform>
        </translation>
    </message>
</context>
</TS>
