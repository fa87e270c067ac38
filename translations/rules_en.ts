<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BinRules</name>
    <message>
        <source>%1 items still reference this entity. Permanent deletion will remove these links. This action is irreversible.</source>
        <translation>%1 items still reference this entity. Permanent deletion will remove these links. This action is irreversible.</translation>
    </message>
    <message>
        <source>This action is irreversible. Are you sure?</source>
        <translation>This action is irreversible. Are you sure?</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (%2)</source>
        <translation>&quot;%1&quot; (%2)</translation>
    </message>
</context>
<context>
    <name>CompletionRules</name>
    <message>
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Visit Frequency</source>
        <translation>Visit Frequency</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message numerus="yes">
        <source>%n machines with ID issues</source>
        <translation>
            <numerusform>%n machine with ID issue</numerusform>
            <numerusform>%n machines with ID issues</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n machines without location</source>
        <translation>
            <numerusform>%n machine without location</numerusform>
            <numerusform>%n machines without location</numerusform>
        </translation>
    </message>
    <message>
        <source>Machine Type *</source>
        <translation>Machine Type *</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Apply actual serial number</source>
        <translation>Apply actual serial number</translation>
    </message>
    <message>
        <source>Duplicate: identify correct serial</source>
        <translation>Duplicate: identify correct serial</translation>
    </message>
</context>
</TS>
