<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>RefillsHistoryTexts</name>
    <message>
        <source>Refills History</source>
        <translation>Historique des ravitaillements</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Opérateur</translation>
    </message>
    <message>
        <source>No refills found</source>
        <translation>Aucun ravitaillement trouvé</translation>
    </message>
    <message>
        <source>Change filters to see other results</source>
        <translation>Modifiez les filtres pour voir d'autres résultats</translation>
    </message>
    <message>
        <source>Select a client</source>
        <translation>Sélectionnez un client</translation>
    </message>
    <message>
        <source>to see visit details</source>
        <translation>pour voir les détails des visites</translation>
    </message>
    <message>
        <source>No visits</source>
        <translation>Aucune visite</translation>
    </message>
    <message>
        <source>Uncategorized</source>
        <translation>Non catégorisé</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>Exporter en CSV…</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Enregistré dans %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>day name, short date</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <comment>machine type name, serial</comment>
        <translation>%1 — %2</translation>
    </message>
</context>
</TS>
