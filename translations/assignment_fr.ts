<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>OperatorSummaryBar</name>
    <message>
        <source>Operator workload</source>
        <translation>Charge des opérateurs</translation>
    </message>
    <message>
        <source>%1 mach.</source>
        <translation>%1 mach.</translation>
    </message>
    <message>
        <source> (%1 clients)</source>
        <translation> (%1 clients)</translation>
    </message>
    <message>
        <source>(unsaved changes)</source>
        <translation>(modifications non enregistrées)</translation>
    </message>
</context>
<context>
    <name>ClientsWithoutCoordsPanel</name>
    <message>
        <source>Clients sans coordonnées (%1)</source>
        <translation>Clients sans coordonnées (%1)</translation>
    </message>
    <message>
        <source>In no route this week</source>
        <translation>Dans aucune tournée cette semaine</translation>
    </message>
</context>
<context>
    <name>MachineAssignmentDialog</name>
    <message>
        <source>Machine assignment</source>
        <translation>Attribution des machines</translation>
    </message>
    <message>
        <source>No machine for this client</source>
        <translation>Aucune machine pour ce client</translation>
    </message>
    <message>
        <source>%1 (%2 machines)</source>
        <translation>%1 (%2 machines)</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Non assignées</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Ancien : %1</source>
        <translation>Ancien : %1</translation>
    </message>
    <message>
        <source>Assign to operator</source>
        <translation>Attribuer à l'opérateur</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>%1 machines</source>
        <translation>%1 machines</translation>
    </message>
    <message>
        <source>%1 machine</source>
        <translation>%1 machine</translation>
    </message>
    <message>
        <source>%1 sélectionnée(s)</source>
        <translation>%1 sélectionnée(s)</translation>
    </message>
</context>
</TS>
