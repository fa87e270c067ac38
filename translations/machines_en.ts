<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MachineTexts</name>
    <message numerus="yes">
        <source>%n machines exported to %1</source>
        <translation>
            <numerusform>%n machine exported to %1</numerusform>
            <numerusform>%n machines exported to %1</numerusform>
        </translation>
    </message>
</context>
</TS>
