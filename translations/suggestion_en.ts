<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>SuggestionSummaryDialog</name>
    <message numerus="yes">
        <source>%n client(s) given an operator</source>
        <translation>
            <numerusform>%n client given an operator</numerusform>
            <numerusform>%n clients given an operator</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n client(s) moved to another operator</source>
        <translation>
            <numerusform>%n client moved to another operator</numerusform>
            <numerusform>%n clients moved to another operator</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VisitDayLoadModel</name>
    <message numerus="yes">
        <source>%n visit(s)</source>
        <translation>
            <numerusform>%n visit</numerusform>
            <numerusform>%n visits</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n visit(s) this week</source>
        <translation>
            <numerusform>%n visit this week</numerusform>
            <numerusform>%n visits this week</numerusform>
        </translation>
    </message>
</context>
</TS>
