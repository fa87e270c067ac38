<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>SlippyMap</name>
    <message>
        <source>Cluster of %1 markers</source>
        <translation>Regroupement de %1 repères</translation>
    </message>
</context>
<context>
    <name>ClientMap</name>
    <message>
        <source>Cluster of %1 clients</source>
        <translation>Regroupement de %1 clients</translation>
    </message>
    <message>
        <source>Zoom to…</source>
        <translation>Zoomer sur…</translation>
    </message>
    <message>
        <source>Fit the map on all clients, a zone or an operator</source>
        <translation>Cadrer la carte sur tous les clients, une zone ou un opérateur</translation>
    </message>
    <message>
        <source>All clients</source>
        <translation>Tous les clients</translation>
    </message>
    <message>
        <source>Zones</source>
        <translation>Zones</translation>
    </message>
    <message>
        <source>Operators</source>
        <translation>Opérateurs</translation>
    </message>
</context>
</TS>
