<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ImportTexts</name>
    <message>
        <source>The file is not UTF-8 text: save it from the spreadsheet as &quot;CSV UTF-8&quot;</source>
        <translation>Le fichier n'est pas du texte UTF-8 : enregistrez-le depuis le tableur au format « CSV UTF-8 »</translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation>Le fichier est vide</translation>
    </message>
    <message>
        <source>The file has no &quot;%1&quot; column</source>
        <translation>Le fichier n'a pas de colonne « %1 »</translation>
    </message>
    <message>
        <source>Cannot read the file: %1</source>
        <translation>Impossible de lire le fichier : %1</translation>
    </message>
    <message>
        <source>larger than 64 MiB</source>
        <translation>plus de 64 Mio</translation>
    </message>
    <message>
        <source>A quote is opened and never closed</source>
        <translation>Un guillemet est ouvert et jamais fermé</translation>
    </message>
    <message>
        <source>More cells than headings</source>
        <translation>Plus de cellules que d'en-têtes</translation>
    </message>
    <message>
        <source>The same record as row %1</source>
        <translation>Le même enregistrement que la ligne %1</translation>
    </message>
    <message>
        <source>Unknown zone &quot;%1&quot;: pick one above or leave it empty</source>
        <translation>Zone inconnue « %1 » : choisissez-en une ci-dessus ou laissez-la vide</translation>
    </message>
    <message>
        <source>Unknown visit frequency &quot;%1&quot;: pick one above or leave it empty</source>
        <translation>Fréquence de visite inconnue « %1 » : choisissez-en une ci-dessus ou laissez-la vide</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a coordinate</source>
        <translation>« %1 » n'est pas une coordonnée</translation>
    </message>
    <message>
        <source>Location &quot;%1&quot; is given twice</source>
        <translation>L'emplacement « %1 » figure deux fois</translation>
    </message>
    <message>
        <source>Location &quot;%1&quot; is in the bin: restore it first</source>
        <translation>L'emplacement « %1 » est dans la corbeille : restaurez-le d'abord</translation>
    </message>
    <message>
        <source>In the bin: restore it first</source>
        <translation>Dans la corbeille : restaurez-le d'abord</translation>
    </message>
    <message>
        <source>Several clients have this name: give the Id</source>
        <translation>Plusieurs clients portent ce nom : indiquez l'identifiant</translation>
    </message>
    <message>
        <source>Unknown client &quot;%1&quot;</source>
        <translation>Client inconnu « %1 »</translation>
    </message>
    <message>
        <source>Unknown machine type &quot;%1&quot;</source>
        <translation>Type de machine inconnu « %1 »</translation>
    </message>
    <message>
        <source>Unknown location &quot;%1&quot; at this client</source>
        <translation>Emplacement inconnu « %1 » chez ce client</translation>
    </message>
    <message>
        <source>A location needs a client</source>
        <translation>Un emplacement demande un client</translation>
    </message>
    <message>
        <source>Serial &quot;%1&quot; is already on row %2</source>
        <translation>Le numéro de série « %1 » figure déjà à la ligne %2</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>Update (by id)</source>
        <translation>Modifier (par identifiant)</translation>
    </message>
    <message>
        <source>Update (by name)</source>
        <translation>Modifier (par nom)</translation>
    </message>
    <message>
        <source>Skip: identical</source>
        <translation>Ignorer : identique</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>Invalide</translation>
    </message>
    <message>
        <source>Client &quot;%1&quot;</source>
        <translation>Client « %1 »</translation>
    </message>
    <message>
        <source>Location &quot;%1&quot;</source>
        <translation>Emplacement « %1 »</translation>
    </message>
    <message>
        <source>Machine &quot;%1&quot;</source>
        <translation>Machine « %1 »</translation>
    </message>
    <message>
        <source>Import CSV…</source>
        <translation>Importer un CSV…</translation>
    </message>
    <message>
        <source>Import CSV</source>
        <translation>Importer un CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv *.txt)</source>
        <translation>Fichiers CSV (*.csv *.txt)</translation>
    </message>
    <message>
        <source>To create: %1 · to update: %2 · identical: %3 · invalid: %4</source>
        <translation>À créer : %1 · à modifier : %2 · identiques : %3 · invalides : %4</translation>
    </message>
    <message>
        <source>Ignored columns: %1</source>
        <translation>Colonnes ignorées : %1</translation>
    </message>
    <message>
        <source>Unknown values</source>
        <translation>Valeurs inconnues</translation>
    </message>
    <message>
        <source>Zone &quot;%1&quot;:</source>
        <translation>Zone « %1 » :</translation>
    </message>
    <message>
        <source>Visit frequency &quot;%1&quot;:</source>
        <translation>Fréquence de visite « %1 » :</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Leave empty</source>
        <translation>Laisser vide</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Rows: %1 / %2</source>
        <translation>Lignes : %1 / %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Invalid cells</source>
        <translation>Cellules invalides</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Rows of the file</source>
        <translation>Lignes du fichier</translation>
    </message>
    <message>
        <source>Result per row</source>
        <translation>Résultat par ligne</translation>
    </message>
    <message>
        <source>Written</source>
        <translation>Écrit</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Échec : %1</translation>
    </message>
    <message>
        <source>Not sent</source>
        <translation>Non envoyé</translation>
    </message>
    <message>
        <source>Partly written, missing: %1</source>
        <translation>Écrit en partie, manque : %1</translation>
    </message>
    <message>
        <source>Written: %1 · failed: %2 · not sent: %3</source>
        <translation>Écrits : %1 · en échec : %2 · non envoyés : %3</translation>
    </message>
    <message>
        <source>Cancelled after the write in flight. Written: %1 · not sent: %2</source>
        <translation>Annulé après l'écriture en cours. Écrits : %1 · non envoyés : %2</translation>
    </message>
    <message>
        <source>The server cannot be reached: the rows after it were not sent</source>
        <translation>Le serveur est injoignable : les lignes suivantes n'ont pas été envoyées</translation>
    </message>
</context>
</TS>
