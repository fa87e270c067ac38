<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>RefillTrendsTexts</name>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Trends</source>
        <translation>Tendances</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>Last %1 weeks</source>
        <translation>%1 dernières semaines</translation>
    </message>
    <message>
        <source>Refills per week by category</source>
        <translation>Ravitaillements par semaine et par catégorie</translation>
    </message>
    <message>
        <source>Machines visited and planned per week</source>
        <translation>Machines visitées et prévues par semaine</translation>
    </message>
    <message>
        <source>Most refilled items</source>
        <translation>Articles les plus ravitaillés</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Article</translation>
    </message>
    <message>
        <source>Refills</source>
        <translation>Ravitaillements</translation>
    </message>
    <message>
        <source>Visited</source>
        <translation>Visitées</translation>
    </message>
    <message>
        <source>Planned</source>
        <translation>Prévues</translation>
    </message>
    <message>
        <source>All operators</source>
        <translation>Tous les opérateurs</translation>
    </message>
    <message>
        <source>W%1</source>
        <comment>short week number on a chart axis</comment>
        <translation>S%1</translation>
    </message>
    <message>
        <source>Show as table</source>
        <translation>Afficher en tableau</translation>
    </message>
    <message>
        <source>Export chart…</source>
        <translation>Exporter le graphique…</translation>
    </message>
    <message>
        <source>Export chart</source>
        <translation>Exporter le graphique</translation>
    </message>
    <message>
        <source>PNG image (*.png);;SVG image (*.svg)</source>
        <translation>Image PNG (*.png);;Image SVG (*.svg)</translation>
    </message>
    <message>
        <source>Chart: %1. Show as table reads the same numbers.</source>
        <translation>Graphique : %1. Afficher en tableau donne les mêmes chiffres.</translation>
    </message>
    <message>
        <source>Not stored</source>
        <translation>Non enregistrée</translation>
    </message>
    <message>
        <source>No refill weeks stored for this range</source>
        <translation>Aucune semaine de ravitaillement enregistrée sur cette période</translation>
    </message>
    <message>
        <source>Weeks appear here once operators have reported refills in them</source>
        <translation>Les semaines s'affichent ici dès que les opérateurs y ont déclaré des ravitaillements</translation>
    </message>
</context>
<context>
    <name>ChartImage</name>
    <message>
        <source>The chart could not be drawn</source>
        <translation>Le graphique n'a pas pu être dessiné</translation>
    </message>
</context>
</TS>
