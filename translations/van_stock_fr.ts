<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>VanStockTexts</name>
    <message>
        <source>Van Stock</source>
        <translation>Stock Van</translation>
    </message>
    <message>
        <source>Van Stock</source>
        <comment>dialog title</comment>
        <translation>Stock des vans</translation>
    </message>
    <message>
        <source>Check the operators who visited the warehouse and enter the stock loaded in their van.</source>
        <translation>Cochez les opérateurs passés à l'entrepôt et saisissez le stock chargé dans leur van.</translation>
    </message>
    <message>
        <source>No route</source>
        <translation>Pas de route</translation>
    </message>
    <message>
        <source>Stock configured</source>
        <translation>Stock configuré</translation>
    </message>
    <message>
        <source>Keep previous stock</source>
        <translation>Garde le stock précédent</translation>
    </message>
    <message>
        <source>No operator</source>
        <translation>Aucun opérateur</translation>
    </message>
    <message>
        <source>No route for %1 this week</source>
        <translation>Pas de route pour %1 cette semaine</translation>
    </message>
    <message>
        <source>Create an attribution first in the Attribution screen</source>
        <translation>Créez d'abord une attribution dans l'écran Attribution</translation>
    </message>
    <message>
        <source>Route: %1 machines, %2 clients</source>
        <translation>Route : %1 machines, %2 clients</translation>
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
        <source>Keep W-1 stock</source>
        <translation>Garder stock S-1</translation>
    </message>
    <message>
        <source>The operator will keep their stock from the previous week without refilling.</source>
        <translation>L'opérateur conservera son stock de la semaine précédente sans rechargement.</translation>
    </message>
    <message>
        <source>Ingredient</source>
        <translation>Ingrédient</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Quantité</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Stock saved</source>
        <translation>Stock enregistré</translation>
    </message>
    <message>
        <source>Visited warehouse</source>
        <translation>Passé à l'entrepôt</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Passer</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>Print picklist…</source>
        <translation>Imprimer la liste de chargement…</translation>
    </message>
    <message>
        <source>Print for this operator…</source>
        <translation>Imprimer pour cet opérateur…</translation>
    </message>
    <message>
        <source>Print for all operators…</source>
        <translation>Imprimer pour tous les opérateurs…</translation>
    </message>
    <message>
        <source>Save as PDF for this operator…</source>
        <translation>Enregistrer en PDF pour cet opérateur…</translation>
    </message>
    <message>
        <source>Save as PDF for all operators…</source>
        <translation>Enregistrer en PDF pour tous les opérateurs…</translation>
    </message>
    <message>
        <source>Van picklist</source>
        <translation>Liste de chargement du van</translation>
    </message>
    <message>
        <source>Week %1 (%2)</source>
        <translation>Semaine %1 (%2)</translation>
    </message>
    <message>
        <source>Nothing to load: the operator keeps the stock from the previous week.</source>
        <translation>Rien à charger : l'opérateur garde le stock de la semaine précédente.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Enregistré dans %1</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Documents PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Could not write %1</source>
        <translation>Impossible d'écrire %1</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) to load</source>
        <translation>
            <numerusform>%n article à charger</numerusform>
            <numerusform>%n articles à charger</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot read the quantity of %1: “%2”. Nothing was saved.</source>
        <translation>Impossible de lire la quantité de %1 : « %2 ». Rien n'a été enregistré.</translation>
    </message>
    <message>
        <source>Unsaved stock</source>
        <translation>Stock non enregistré</translation>
    </message>
    <message>
        <source>Save the stock before printing? The picklist shows what the server holds.</source>
        <translation>Enregistrer le stock avant d'imprimer ? La liste de chargement montre ce que contient le serveur.</translation>
    </message>
    <message>
        <source>Save and print</source>
        <translation>Enregistrer et imprimer</translation>
    </message>
</context>
</TS>
