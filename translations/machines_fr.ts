<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>MachineTexts</name>
    <message>
        <source>Type id</source>
        <translation>Identifiant du type</translation>
    </message>
    <message>
        <source>Client id</source>
        <translation>Identifiant du client</translation>
    </message>
    <message>
        <source>Location id</source>
        <translation>Identifiant de l'emplacement</translation>
    </message>
    <message>
        <source>Machines</source>
        <translation>Machines</translation>
    </message>
    <message>
        <source>No machines</source>
        <translation>Aucune machine</translation>
    </message>
    <message>
        <source>Add your first machine</source>
        <translation>Ajoutez votre première machine</translation>
    </message>
    <message>
        <source>No results for these filters</source>
        <translation>Aucun résultat pour ces filtres</translation>
    </message>
    <message>
        <source>Try changing the filters</source>
        <translation>Essayez de modifier les filtres</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this item? %1?</source>
        <translation>Êtes-vous sûr de vouloir supprimer cet élément ? %1?</translation>
    </message>
    <message>
        <source>Item deleted successfully</source>
        <translation>Élément supprimé</translation>
    </message>
    <message numerus="yes">
        <source>%n machines exported to %1</source>
        <translation>
            <numerusform>%n machine exportée vers %1</numerusform>
            <numerusform>%n machines exportées vers %1</numerusform>
        </translation>
    </message>
    <message>
        <source>machines.csv</source>
        <translation>machines.csv</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Pending serial</source>
        <translation>Serial en attente</translation>
    </message>
    <message>
        <source>Edit machine</source>
        <translation>Modifier la machine</translation>
    </message>
    <message>
        <source>New machine</source>
        <translation>Nouvelle machine</translation>
    </message>
    <message>
        <source>I know the serial number</source>
        <translation>Je connais le numéro de série</translation>
    </message>
    <message>
        <source>Disable to let the system generate a temporary identifier</source>
        <translation>Désactiver pour générer un identifiant temporaire</translation>
    </message>
    <message>
        <source>Serial Number *</source>
        <translation>Numéro de série *</translation>
    </message>
    <message>
        <source>Serial number is required</source>
        <translation>Le numéro de série est obligatoire</translation>
    </message>
    <message>
        <source>Generated automatically by the server</source>
        <translation>Généré automatiquement par le serveur</translation>
    </message>
    <message>
        <source>Machine Type *</source>
        <translation>Type de machine</translation>
    </message>
    <message>
        <source>Updated successfully</source>
        <translation>Mis à jour</translation>
    </message>
    <message>
        <source>Created successfully</source>
        <translation>Créé</translation>
    </message>
</context>
</TS>
