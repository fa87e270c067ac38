<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>PlanningConfirmations</name>
    <message numerus="yes">
        <source>Save %n changes made on %1 into %2?</source>
        <translation>
            <numerusform>Save %n change made on %1 into %2?</numerusform>
            <numerusform>Save %n changes made on %1 into %2?</numerusform>
        </translation>
    </message>
</context>
</TS>
