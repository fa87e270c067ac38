<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>HomeTexts</name>
    <message>
        <source>Dashboard</source>
        <translation>Tableau de bord</translation>
    </message>
    <message>
        <source>Loading error</source>
        <translation>Erreur de chargement</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Machines</source>
        <translation>Machines</translation>
    </message>
    <message>
        <source>Routes</source>
        <translation>Routes</translation>
    </message>
    <message>
        <source>Quick Actions</source>
        <translation>Actions rapides</translation>
    </message>
    <message>
        <source>New client</source>
        <translation>Nouveau client</translation>
    </message>
    <message>
        <source>New machine</source>
        <translation>Nouvelle machine</translation>
    </message>
    <message>
        <source>New route</source>
        <translation>Nouvelle route</translation>
    </message>
    <message>
        <source>Operators</source>
        <translation>Opérateurs</translation>
    </message>
    <message>
        <source>Operators are managed in Tavo Korm. If an operator is missing, create them first using the Tavo Korm mobile app.</source>
        <translation>Les opérateurs sont gérés dans Tavo Korm. Si un opérateur est absent, créez-le d'abord avec l'application mobile Tavo Korm.</translation>
    </message>
    <message>
        <source>No operators</source>
        <translation>Aucun opérateur</translation>
    </message>
    <message numerus="yes">
        <source>%n clients have machines without valid serial</source>
        <translation>
            <numerusform>%n client a des machines sans serial valide</numerusform>
            <numerusform>%n clients ont des machines sans serial valide</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n clients: zone, frequency or GPS missing</source>
        <translation>
            <numerusform>%n client : zone, fréquence ou GPS manquant</numerusform>
            <numerusform>%n clients : zone, fréquence ou GPS manquant</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n clients: incomplete contact info</source>
        <translation>
            <numerusform>%n client : coordonnées incomplètes</numerusform>
            <numerusform>%n clients : coordonnées incomplètes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n machines without client</source>
        <translation>
            <numerusform>%n machine sans client</numerusform>
            <numerusform>%n machines sans client</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate serials</source>
        <translation>
            <numerusform>%n serial en doublon</numerusform>
            <numerusform>%n serials en doublon</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n temporary serials</source>
        <translation>
            <numerusform>%n serial temporaire</numerusform>
            <numerusform>%n serials temporaires</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n machines without location</source>
        <translation>
            <numerusform>%n machine sans emplacement</numerusform>
            <numerusform>%n machines sans emplacement</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n routes without operator</source>
        <translation>
            <numerusform>%n route sans opérateur</numerusform>
            <numerusform>%n routes sans opérateur</numerusform>
        </translation>
    </message>
</context>
</TS>
