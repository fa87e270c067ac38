<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>PlanningConfirmations</name>
    <message>
        <source>Save into another week</source>
        <translation>Enregistrer dans une autre semaine</translation>
    </message>
    <message numerus="yes">
        <source>Save %n changes made on %1 into %2?</source>
        <translation>
            <numerusform>Enregistrer %n modification faite en %1 dans %2 ?</numerusform>
            <numerusform>Enregistrer %n modifications faites en %1 dans %2 ?</numerusform>
        </translation>
    </message>
    <message>
        <source>Reset week</source>
        <translation>Réinitialiser la semaine</translation>
    </message>
    <message>
        <source>This will delete all assignments for this week. This action is irreversible. Continue?</source>
        <translation>Cette action va supprimer toutes les attributions de cette semaine. Cette action est irréversible. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Copy previous week</source>
        <translation>Copier la semaine précédente</translation>
    </message>
    <message>
        <source>This will replace all current assignments with those from the previous week. Continue?</source>
        <translation>Cette action va remplacer toutes les attributions actuelles par celles de la semaine précédente. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
</context>
<context>
    <name>PlanningDashboardContent</name>
    <message>
        <source>Operators</source>
        <translation>Opérateurs</translation>
    </message>
    <message>
        <source>assigned</source>
        <translation>assignés</translation>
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
        <source>assigned</source>
        <comment>machines (feminine in French)</comment>
        <translation>assignées</translation>
    </message>
    <message>
        <source>View attribution</source>
        <translation>Consulter l'attribution</translation>
    </message>
    <message>
        <source>View Van Stock</source>
        <translation>Consulter le Stock Van</translation>
    </message>
    <message>
        <source>Attribution</source>
        <translation>Attribution</translation>
    </message>
    <message>
        <source>Manage Van Stock</source>
        <translation>Gérer le Stock Van</translation>
    </message>
    <message>
        <source>Copy previous week</source>
        <translation>Copier la semaine précédente</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
</context>
<context>
    <name>AttributionTable</name>
    <message>
        <source>Unassigned</source>
        <translation>Non assigné</translation>
    </message>
    <message>
        <source>No GPS coordinates</source>
        <translation>Sans coordonnées GPS</translation>
    </message>
    <message>
        <source>unsaved</source>
        <translation>non enregistré</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Machines</source>
        <translation>Machines</translation>
    </message>
    <message>
        <source>Attribution table</source>
        <translation>Tableau d'attribution</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>No clients</source>
        <translation>Aucun client</translation>
    </message>
    <message>
        <source>Arrows: move · Space/Enter: assign machines · 1-9: all to that operator · 0: unassign</source>
        <translation>Flèches : se déplacer · Espace/Entrée : attribuer les machines · 1-9 : tout à cet opérateur · 0 : désattribuer</translation>
    </message>
</context>
<context>
    <name>AttributionScreenContent</name>
    <message>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>Attribution</source>
        <translation>Attribution</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler la modification</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Van Stock</source>
        <translation>Stock des vans</translation>
    </message>
    <message>
        <source>View:</source>
        <translation>Vue :</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tableau</translation>
    </message>
    <message>
        <source>Operator:</source>
        <translation>Opérateur :</translation>
    </message>
    <message>
        <source>Operator filter</source>
        <translation>Filtre par opérateur</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>Consultation uniquement</translation>
    </message>
    <message>
        <source>Copy W-1</source>
        <translation>Copier S-1</translation>
    </message>
    <message>
        <source>Cannot modify a past week</source>
        <translation>Impossible de modifier une semaine passée</translation>
    </message>
    <message>
        <source>%1 unsaved changes</source>
        <translation>%1 modifications non enregistrées</translation>
    </message>
    <message>
        <source>All operators</source>
        <translation>Tous les opérateurs</translation>
    </message>
    <message>
        <source>Saved successfully</source>
        <translation>Enregistré avec succès</translation>
    </message>
</context>
<context>
    <name>UnsavedChangesDialog</name>
    <message>
        <source>Unsaved changes</source>
        <translation>Modifications non enregistrées</translation>
    </message>
    <message>
        <source>You have unsaved changes. What would you like to do?</source>
        <translation>Vous avez des modifications non enregistrées. Que souhaitez-vous faire ?</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>PlanningBody</name>
    <message>
        <source>Working…</source>
        <translation>Traitement en cours…</translation>
    </message>
</context>
</TS>
