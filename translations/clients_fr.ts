<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ClientsTexts</name>
    <message>
        <source>Id</source>
        <translation>Identifiant</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Filter by zone</source>
        <translation>Filtrer par zone</translation>
    </message>
    <message>
        <source>All zones</source>
        <translation>Toutes les zones</translation>
    </message>
    <message>
        <source>No zone assigned</source>
        <translation>Aucune zone assignée</translation>
    </message>
    <message>
        <source>No clients</source>
        <translation>Aucun client</translation>
    </message>
    <message>
        <source>No results for this search</source>
        <translation>Aucun résultat pour cette recherche</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the client &quot;%1&quot;?</source>
        <translation>Êtes-vous sûr de vouloir supprimer le client &quot;%1&quot; ?</translation>
    </message>
    <message>
        <source>This will also delete all associated machines and locations.</source>
        <translation>Cela supprimera également toutes les machines et emplacements associés.</translation>
    </message>
    <message>
        <source>Client deleted</source>
        <translation>Client supprimé</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exporté vers %1</translation>
    </message>
    <message>
        <source>New client</source>
        <translation>Nouveau client</translation>
    </message>
    <message>
        <source>Edit client</source>
        <translation>Modifier le client</translation>
    </message>
    <message>
        <source>Infos</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Emplacements</translation>
    </message>
    <message>
        <source>Name *</source>
        <translation>Nom *</translation>
    </message>
    <message>
        <source>E.g.: Acme Corporation</source>
        <translation>Ex : Acme Corporation</translation>
    </message>
    <message>
        <source>Address *</source>
        <translation>Adresse *</translation>
    </message>
    <message>
        <source>E.g.: 123 Main Street</source>
        <translation>Ex : 123 Rue Principale</translation>
    </message>
    <message>
        <source>Zone *</source>
        <translation>Zone *</translation>
    </message>
    <message>
        <source>Visit Frequency</source>
        <translation>Fréquence de visite</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>E.g.: +230 5XX XXXX</source>
        <translation>Ex : +230 5XX XXXX</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>E.g.: contact@acme.mu</source>
        <translation>Ex : contact@acme.mu</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>E.g.: -20.2471</source>
        <translation>Ex : -20.2471</translation>
    </message>
    <message>
        <source>E.g.: 57.4930</source>
        <translation>Ex : 57.4930</translation>
    </message>
    <message>
        <source>Name is required</source>
        <translation>Le nom est obligatoire</translation>
    </message>
    <message>
        <source>Address is required</source>
        <translation>L&#x27;adresse est obligatoire</translation>
    </message>
    <message>
        <source>No frequency</source>
        <translation>Aucune fréquence</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>Ajouter un emplacement</translation>
    </message>
    <message>
        <source>E.g.: 1st Floor, Main Office</source>
        <translation>Ex : 1er étage, Bureau principal</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Description %1</source>
        <translation>Description %1</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Client created</source>
        <translation>Client créé</translation>
    </message>
    <message>
        <source>Client updated</source>
        <translation>Client modifié</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>« %1 » n&#x27;est pas un nombre</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Visit frequency</source>
        <translation>Fréquence de visite</translation>
    </message>
    <message>
        <source>Machines</source>
        <translation>Machines</translation>
    </message>
    <message numerus="yes">
        <source>%n location(s)</source>
        <translation>
            <numerusform>%n emplacement</numerusform>
            <numerusform>%n emplacements</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n machine(s)</source>
        <translation>
            <numerusform>%n machine</numerusform>
            <numerusform>%n machines</numerusform>
        </translation>
    </message>
</context>
</TS>
