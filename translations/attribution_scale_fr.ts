<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AttributionFindBar</name>
    <message>
        <source>Find a client (name or address)</source>
        <translation>Chercher un client (nom ou adresse)</translation>
    </message>
    <message>
        <source>Find a client</source>
        <translation>Chercher un client</translation>
    </message>
    <message>
        <source>Find a client by name or address (%1)</source>
        <translation>Chercher un client par nom ou adresse (%1)</translation>
    </message>
    <message>
        <source>Zone filter</source>
        <translation>Filtre de zone</translation>
    </message>
    <message>
        <source>All zones</source>
        <translation>Toutes les zones</translation>
    </message>
    <message>
        <source>Unassigned machines only</source>
        <translation>Machines non assignées seulement</translation>
    </message>
    <message>
        <source>%1 of %2 clients</source>
        <translation>%1 sur %2 clients</translation>
    </message>
</context>
<context>
    <name>AttributionScreenContent</name>
    <message>
        <source>Sort the operators by load</source>
        <translation>Trier les opérateurs par charge</translation>
    </message>
    <message>
        <source>Machines of %1</source>
        <translation>Machines de %1</translation>
    </message>
    <message numerus="yes">
        <source>Machines of %n client(s)</source>
        <translation>
            <numerusform>Machines de %n client</numerusform>
            <numerusform>Machines de %n clients</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClientsWithoutCoordsPanel</name>
    <message>
        <source>Search clients without coordinates</source>
        <translation>Chercher parmi les clients sans coordonnées</translation>
    </message>
    <message>
        <source>Hide the clients without coordinates</source>
        <translation>Masquer les clients sans coordonnées</translation>
    </message>
    <message>
        <source>Show the clients without coordinates</source>
        <translation>Afficher les clients sans coordonnées</translation>
    </message>
</context>
<context>
    <name>MachineAssignmentDialog</name>
    <message>
        <source>Find an operator</source>
        <translation>Chercher un opérateur</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
</context>
<context>
    <name>OperatorColumnsButton</name>
    <message>
        <source>Columns</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Which operator columns to show</source>
        <translation>Colonnes d'opérateurs à afficher</translation>
    </message>
    <message>
        <source>Operator columns</source>
        <translation>Colonnes d'opérateurs</translation>
    </message>
    <message>
        <source>All operators</source>
        <translation>Tous les opérateurs</translation>
    </message>
    <message>
        <source>Operators of a zone</source>
        <translation>Opérateurs d'une zone</translation>
    </message>
    <message>
        <source>Choose operators…</source>
        <translation>Choisir les opérateurs…</translation>
    </message>
    <message>
        <source>Find an operator</source>
        <translation>Chercher un opérateur</translation>
    </message>
    <message>
        <source>Operators to show</source>
        <translation>Opérateurs à afficher</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
</context>
<context>
    <name>OperatorPicker</name>
    <message>
        <source>Assign to an operator</source>
        <translation>Attribuer à un opérateur</translation>
    </message>
    <message>
        <source>Type part of an operator's name</source>
        <translation>Tapez une partie du nom d'un opérateur</translation>
    </message>
    <message>
        <source>Find an operator</source>
        <translation>Chercher un opérateur</translation>
    </message>
    <message>
        <source>Operators</source>
        <translation>Opérateurs</translation>
    </message>
    <message>
        <source>Enter: assign · Esc: cancel</source>
        <translation>Entrée : attribuer · Échap : annuler</translation>
    </message>
</context>
</TS>
