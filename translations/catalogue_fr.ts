<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CategoriesContent</name>
    <message>
        <source>Categories</source>
        <translation>Catégories</translation>
    </message>
    <message>
        <source>Add a category</source>
        <translation>Ajouter une catégorie</translation>
    </message>
    <message>
        <source>Existing categories</source>
        <translation>Catégories existantes</translation>
    </message>
    <message>
        <source>No categories</source>
        <translation>Aucune catégorie</translation>
    </message>
    <message>
        <source>E.g.: Coffees &amp; Espressos</source>
        <translation>Ex : Cafés &amp; Espressos</translation>
    </message>
    <message>
        <source>Name *</source>
        <translation>Nom *</translation>
    </message>
    <message>
        <source>E.g.: ☕</source>
        <translation>Ex : ☕</translation>
    </message>
    <message>
        <source>Icon *</source>
        <translation>Icône *</translation>
    </message>
    <message>
        <source>Choose emoji</source>
        <translation>Choisir un emoji</translation>
    </message>
    <message>
        <source>Edit category</source>
        <translation>Modifier la catégorie</translation>
    </message>
</context>
<context>
    <name>CategoriesController</name>
    <message>
        <source>All fields are required</source>
        <translation>Tous les champs sont requis</translation>
    </message>
    <message>
        <source>Category created</source>
        <translation>Catégorie créée</translation>
    </message>
    <message>
        <source>Category updated</source>
        <translation>Catégorie modifiée</translation>
    </message>
    <message>
        <source>Category deleted</source>
        <translation>Catégorie supprimée</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the category &quot;%1&quot;?</source>
        <translation>Êtes-vous sûr de vouloir supprimer la catégorie &quot;%1&quot; ?</translation>
    </message>
</context>
<context>
    <name>EmojiPickerDialog</name>
    <message>
        <source>Choose emoji</source>
        <translation>Choisir un emoji</translation>
    </message>
    <message>
        <source>Emoji categories</source>
        <translation>Emoji categories</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Skin tone</source>
        <translation>Skin tone</translation>
    </message>
    <message>
        <source>Emojis</source>
        <translation>Emojis</translation>
    </message>
</context>
<context>
    <name>ItemsContent</name>
    <message>
        <source>Ingredients</source>
        <translation>Ingrédients</translation>
    </message>
    <message>
        <source>Existing items</source>
        <translation>Ingrédients existants</translation>
    </message>
    <message>
        <source>No items</source>
        <translation>Aucun article</translation>
    </message>
    <message>
        <source>E.g.: Grand Milano Espresso</source>
        <translation>Ex : Grand Milano Espresso</translation>
    </message>
    <message>
        <source>Name *</source>
        <translation>Nom *</translation>
    </message>
    <message>
        <source>Category *</source>
        <translation>Catégorie *</translation>
    </message>
    <message>
        <source>E.g.: kg, g, p (pack), u (unit)</source>
        <translation>Ex : kg, g, p (paquet), u (unité)</translation>
    </message>
    <message>
        <source>Unit *</source>
        <translation>Unité *</translation>
    </message>
    <message>
        <source>E.g.: 1.0 (default), 500 (for 500g packs)</source>
        <translation>Ex : 1.0 (défaut), 500 (pour paquets de 500g)</translation>
    </message>
    <message>
        <source>Conversion factor</source>
        <translation>Facteur de conversion</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Catégorie :</translation>
    </message>
    <message>
        <source>Edit item</source>
        <translation>Modifier l'article</translation>
    </message>
    <message>
        <source>Add an item</source>
        <translation>Ajouter un ingrédient</translation>
    </message>
    <message>
        <source>All</source>
        <comment>every category</comment>
        <translation>Toutes</translation>
    </message>
</context>
<context>
    <name>ItemsController</name>
    <message>
        <source>%1 • Conversion: %2</source>
        <translation>%1 • Conversion: %2</translation>
    </message>
    <message>
        <source>All fields are required</source>
        <translation>Tous les champs sont requis</translation>
    </message>
    <message>
        <source>Invalid conversion factor</source>
        <translation>Facteur de conversion invalide</translation>
    </message>
    <message>
        <source>Item created</source>
        <translation>Article créé</translation>
    </message>
    <message>
        <source>Item updated</source>
        <translation>Article modifié</translation>
    </message>
    <message>
        <source>Item deleted</source>
        <translation>Article supprimé</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the item &quot;%1&quot;?</source>
        <translation>Êtes-vous sûr de vouloir supprimer l'article &quot;%1&quot; ?</translation>
    </message>
</context>
<context>
    <name>MachineTypesContent</name>
    <message>
        <source>No items</source>
        <translation>Aucun item</translation>
    </message>
    <message>
        <source>Machine Types</source>
        <translation>Types de machines</translation>
    </message>
    <message>
        <source>Existing machine types</source>
        <translation>Types de machines existants</translation>
    </message>
    <message>
        <source>No machine types</source>
        <translation>Aucun type de machine</translation>
    </message>
    <message>
        <source>Manage items</source>
        <translation>Gérer les ingrédients</translation>
    </message>
    <message>
        <source>Edit machine type</source>
        <translation>Modifier le type de machine</translation>
    </message>
    <message>
        <source>Add a machine type</source>
        <translation>Ajouter un type de machine</translation>
    </message>
    <message>
        <source>E.g.: Krea Touch, Godrej</source>
        <translation>Ex : Krea Touch, Godrej</translation>
    </message>
</context>
<context>
    <name>MachineTypesController</name>
    <message>
        <source>%1 item</source>
        <translation>%1 item</translation>
    </message>
    <message>
        <source>%1 items</source>
        <translation>%1 items</translation>
    </message>
    <message>
        <source>Machine type created</source>
        <translation>Type de machine créé</translation>
    </message>
    <message>
        <source>Machine type updated</source>
        <translation>Type de machine modifié</translation>
    </message>
    <message>
        <source>Machine type deleted</source>
        <translation>Type de machine supprimé</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the type &quot;%1&quot;?</source>
        <translation>Êtes-vous sûr de vouloir supprimer le type &quot;%1&quot; ?</translation>
    </message>
</context>
<context>
    <name>VisitDefinitionsContent</name>
    <message>
        <source>Visit Frequencies</source>
        <translation>Fréquences de visite</translation>
    </message>
    <message>
        <source>Existing frequencies</source>
        <translation>Fréquences existantes</translation>
    </message>
    <message>
        <source>No visit frequencies</source>
        <translation>Aucune fréquence de visite</translation>
    </message>
    <message>
        <source>2× per day</source>
        <translation>2× par jour</translation>
    </message>
    <message>
        <source>N× per week</source>
        <translation>N× par semaine</translation>
    </message>
    <message>
        <source>Frequency type</source>
        <translation>Type de fréquence</translation>
    </message>
    <message>
        <source>Visit days:</source>
        <translation>Jours de visite :</translation>
    </message>
    <message>
        <source>Edit visit frequency</source>
        <translation>Modifier la fréquence de visite</translation>
    </message>
    <message>
        <source>Add a visit frequency</source>
        <translation>Ajouter une fréquence de visite</translation>
    </message>
    <message>
        <source>Times/week: %1</source>
        <translation>Fois/semaine : %1</translation>
    </message>
</context>
<context>
    <name>VisitDefinitionsController</name>
    <message>
        <source>Invalid frequency (%1)</source>
        <translation>Fréquence invalide (%1)</translation>
    </message>
    <message>
        <source>Please select exactly %1 day(s)</source>
        <translation>Veuillez sélectionner exactement %1 jour(s)</translation>
    </message>
    <message>
        <source>Please select at least one day</source>
        <translation>Veuillez sélectionner au moins un jour</translation>
    </message>
    <message>
        <source>Visit frequency created</source>
        <translation>Fréquence de visite créée</translation>
    </message>
    <message>
        <source>Visit frequency updated</source>
        <translation>Fréquence de visite modifiée</translation>
    </message>
    <message>
        <source>Visit frequency deleted</source>
        <translation>Fréquence de visite supprimée</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this visit definition?</source>
        <translation>Êtes-vous sûr de vouloir supprimer cette définition de visite ?</translation>
    </message>
</context>
<context>
    <name>ZoneClientList</name>
    <message>
        <source>%1 machines</source>
        <translation>%1 machines</translation>
    </message>
</context>
<context>
    <name>ZonesContent</name>
    <message>
        <source>Zones</source>
        <translation>Zones</translation>
    </message>
    <message>
        <source>Existing zones</source>
        <translation>Zones existantes</translation>
    </message>
    <message>
        <source>No zones</source>
        <translation>Aucune zone</translation>
    </message>
    <message>
        <source>Add a zone</source>
        <translation>Ajouter une zone</translation>
    </message>
    <message>
        <source>E.g.: Ebene, Port Louis</source>
        <translation>Ex : Ebene, Port Louis</translation>
    </message>
    <message>
        <source>Edit zone</source>
        <translation>Modifier la zone</translation>
    </message>
    <message>
        <source>No clients in this zone</source>
        <translation>Aucun client dans cette zone</translation>
    </message>
</context>
<context>
    <name>ZonesController</name>
    <message>
        <source>No clients</source>
        <translation>Aucun client</translation>
    </message>
    <message numerus="yes">
        <source>%n client(s)</source>
        <translation>
            <numerusform>%n client</numerusform>
            <numerusform>%n clients</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n client(s) will be reassigned</source>
        <translation>
            <numerusform>%n client sera réassigné</numerusform>
            <numerusform>%n clients seront réassignés</numerusform>
        </translation>
    </message>
    <message>
        <source>Zone created</source>
        <translation>Zone créée</translation>
    </message>
    <message>
        <source>Zone updated</source>
        <translation>Zone modifiée</translation>
    </message>
    <message>
        <source>Zone deleted</source>
        <translation>Zone supprimée</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the zone &quot;%1&quot;?</source>
        <translation>Êtes-vous sûr de vouloir supprimer la zone &quot;%1&quot; ?</translation>
    </message>
</context>
</TS>
