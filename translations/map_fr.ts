<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>SlippyMap</name>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>© OpenStreetMap contributors</source>
        <translation>© les contributeurs d’OpenStreetMap</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
</context>
<context>
    <name>ClientMap</name>
    <message>
        <source>Assigned</source>
        <translation>Assigné</translation>
    </message>
    <message>
        <source>Other operator</source>
        <translation>Autre opérateur</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Non assigné</translation>
    </message>
    <message>
        <source>Same building</source>
        <translation>Même immeuble</translation>
    </message>
    <message>
        <source>No clients with GPS coordinates</source>
        <translation>Aucun client avec coordonnées GPS</translation>
    </message>
    <message>
        <source>Clients will appear here once their coordinates are set</source>
        <translation>Les clients apparaîtront ici une fois leurs coordonnées renseignées</translation>
    </message>
</context>
</TS>
