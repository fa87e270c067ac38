<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BinRules</name>
    <message>
        <source>%1 items still reference this entity. Permanent deletion will remove these links. This action is irreversible.</source>
        <translation>%1 éléments référencent encore cette entité. La suppression définitive retirera ces liens. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>This action is irreversible. Are you sure?</source>
        <translation>Cette action est irréversible. Êtes-vous sûr ?</translation>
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
        <translation>Téléphone</translation>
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
        <translation>Fréquence de visite</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message numerus="yes">
        <source>%n machines with ID issues</source>
        <translation>
            <numerusform>%n machine avec problème d&apos;ID</numerusform>
            <numerusform>%n machines avec problème d&apos;ID</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n machines without location</source>
        <translation>
            <numerusform>%n machine sans emplacement</numerusform>
            <numerusform>%n machines sans emplacement</numerusform>
        </translation>
    </message>
    <message>
        <source>Machine Type *</source>
        <translation>Type de machine</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Apply actual serial number</source>
        <translation>Appliquer le vrai n° de série</translation>
    </message>
    <message>
        <source>Duplicate: identify correct serial</source>
        <translation>Doublon : identifier le bon serial</translation>
    </message>
</context>
</TS>
