<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BinTexts</name>
    <message>
        <source>Bin</source>
        <translation>Corbeille</translation>
    </message>
    <message>
        <source>An item can only be permanently deleted once all operators have updated their app since the item was deleted. If an operator no longer uses the app, delete their profile in Tavo Korm.</source>
        <translation>Un élément ne peut être définitivement supprimé que lorsque tous les opérateurs ont mis à jour leur application depuis sa suppression. Si un opérateur n'utilise plus l'application, supprimez son profil dans Tavo Korm.</translation>
    </message>
    <message>
        <source>The bin is empty</source>
        <translation>La corbeille est vide</translation>
    </message>
    <message>
        <source>Deleted on %1</source>
        <translation>Supprimé le %1</translation>
    </message>
    <message>
        <source>Also deleted:</source>
        <translation>Emplacements</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Delete permanently</source>
        <translation>Supprimer définitivement</translation>
    </message>
    <message>
        <source>Restore item</source>
        <translation>Restaurer l'élément</translation>
    </message>
    <message>
        <source>Restore &quot;%1&quot;?</source>
        <translation>Restaurer &quot;%1&quot; ?</translation>
    </message>
    <message>
        <source>Permanent deletion</source>
        <translation>Suppression définitive</translation>
    </message>
    <message>
        <source>Item restored</source>
        <translation>Élément restauré</translation>
    </message>
    <message>
        <source>Item permanently deleted</source>
        <translation>Élément supprimé définitivement</translation>
    </message>
    <message>
        <source>Zones</source>
        <translation>Zones</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Emplacements</translation>
    </message>
    <message>
        <source>Visit freq.</source>
        <translation>Fréq. visite</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Catégories</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Ingrédients</translation>
    </message>
    <message>
        <source>Machine types</source>
        <translation>Types</translation>
    </message>
    <message>
        <source>Machines</source>
        <translation>Machines</translation>
    </message>
    <message>
        <source>Routes</source>
        <translation>Routes</translation>
    </message>
</context>
</TS>
