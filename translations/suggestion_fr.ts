<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AttributionScreenContent</name>
    <message>
        <source>Suggest</source>
        <translation>Suggérer</translation>
    </message>
    <message>
        <source>Suggest an operator for clients</source>
        <translation>Suggérer un opérateur pour des clients</translation>
    </message>
    <message>
        <source>Show the visits of each operator per weekday</source>
        <translation>Afficher les visites de chaque opérateur par jour de la semaine</translation>
    </message>
    <message>
        <source>Working out a suggestion…</source>
        <translation>Calcul de la suggestion…</translation>
    </message>
    <message>
        <source>Loading visit frequencies…</source>
        <translation>Chargement des fréquences de visite…</translation>
    </message>
    <message>
        <source>Visit frequencies could not be loaded: %1</source>
        <translation>Impossible de charger les fréquences de visite : %1</translation>
    </message>
    <message>
        <source>The week or its pending changes changed meanwhile: nothing was suggested.</source>
        <translation>La semaine ou ses modifications en attente ont changé entre-temps : rien n'a été suggéré.</translation>
    </message>
</context>
<context>
    <name>SuggestionOptionsDialog</name>
    <message>
        <source>Suggest an attribution</source>
        <translation>Suggérer une attribution</translation>
    </message>
    <message>
        <source>Which clients</source>
        <translation>Quels clients</translation>
    </message>
    <message>
        <source>Only clients with unassigned machines</source>
        <translation>Seulement les clients avec des machines non assignées</translation>
    </message>
    <message>
        <source>Re-plan the whole week</source>
        <translation>Replanifier toute la semaine</translation>
    </message>
    <message>
        <source>Changes not saved yet, and clients split between operators, stay as they are.</source>
        <translation>Les modifications pas encore enregistrées et les clients partagés entre plusieurs opérateurs restent tels quels.</translation>
    </message>
    <message>
        <source>Operators and their share</source>
        <translation>Opérateurs et leur part</translation>
    </message>
    <message>
        <source>Untick an operator to leave it out. 100 % is an equal share.</source>
        <translation>Décochez un opérateur pour le laisser de côté. 100 % correspond à une part égale.</translation>
    </message>
    <message>
        <source>Share of %1</source>
        <translation>Part de %1</translation>
    </message>
    <message>
        <source>Equal shares</source>
        <translation>Parts égales</translation>
    </message>
    <message>
        <source>Suggest</source>
        <translation>Suggérer</translation>
    </message>
</context>
<context>
    <name>SuggestionSummaryDialog</name>
    <message>
        <source>no GPS coordinates and no zone</source>
        <translation>sans coordonnées GPS ni zone</translation>
    </message>
    <message>
        <source>no GPS coordinates, and no operator serves its zone</source>
        <translation>sans coordonnées GPS, et aucun opérateur ne dessert sa zone</translation>
    </message>
    <message>
        <source>the operators of its other machines are left out</source>
        <translation>les opérateurs de ses autres machines sont laissés de côté</translation>
    </message>
    <message>
        <source>every operator is left out</source>
        <translation>tous les opérateurs sont laissés de côté</translation>
    </message>
    <message>
        <source>Suggestion ready</source>
        <translation>Suggestion prête</translation>
    </message>
    <message>
        <source>Nothing to change.</source>
        <translation>Rien à changer.</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Machines per operator</source>
        <translation>Machines par opérateur</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 à %2</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>Distance to each operator's centre</source>
        <translation>Distance au centre de chaque opérateur</translation>
    </message>
    <message>
        <source>The best attribution for these weights.</source>
        <translation>La meilleure attribution pour ces critères.</translation>
    </message>
    <message>
        <source>A close attribution: this week is too large to prove the best one.</source>
        <translation>Une attribution proche : cette semaine est trop grande pour prouver la meilleure.</translation>
    </message>
    <message>
        <source>The changes are pending: check them, then save, or undo them all with %1.</source>
        <translation>Les modifications sont en attente : vérifiez-les, puis enregistrez, ou annulez-les toutes avec %1.</translation>
    </message>
    <message>
        <source>Left without an operator (%1)</source>
        <translation>Laissés sans opérateur (%1)</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message numerus="yes">
        <source>%n client(s) given an operator</source>
        <translation>
            <numerusform>%n client a reçu un opérateur</numerusform>
            <numerusform>%n clients ont reçu un opérateur</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n client(s) moved to another operator</source>
        <translation>
            <numerusform>%n client déplacé vers un autre opérateur</numerusform>
            <numerusform>%n clients déplacés vers un autre opérateur</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VisitDayLoadModel</name>
    <message numerus="yes">
        <source>%n visit(s)</source>
        <translation>
            <numerusform>%n visite</numerusform>
            <numerusform>%n visites</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n visit(s) this week</source>
        <translation>
            <numerusform>%n visite cette semaine</numerusform>
            <numerusform>%n visites cette semaine</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, busiest day</source>
        <translation>%1, jour le plus chargé</translation>
    </message>
    <message>
        <source>%1, more than half above average</source>
        <translation>%1, plus de la moitié au-dessus de la moyenne</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Opérateur</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>VisitDayLoadPanel</name>
    <message>
        <source>Visits per weekday</source>
        <translation>Visites par jour de la semaine</translation>
    </message>
    <message>
        <source>Bold: busiest day</source>
        <translation>Gras : jour le plus chargé</translation>
    </message>
    <message>
        <source>More than half above the operator's average</source>
        <translation>Plus de la moitié au-dessus de la moyenne de l'opérateur</translation>
    </message>
    <message>
        <source>no visit frequency</source>
        <translation>sans fréquence de visite</translation>
    </message>
    <message>
        <source>visit frequency cannot be read</source>
        <translation>fréquence de visite illisible</translation>
    </message>
    <message>
        <source>Clients with machines but no visit frequency (%1)</source>
        <translation>Clients avec des machines mais sans fréquence de visite (%1)</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
</context>
</TS>
