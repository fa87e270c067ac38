<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>RoutePlanningController</name>
    <message>
        <source>Cannot modify a past week</source>
        <translation>Impossible de modifier une semaine passée</translation>
    </message>
    <message>
        <source>The selected week is not loaded. Reload it, then try again.</source>
        <translation>La semaine sélectionnée n'est pas chargée. Rechargez-la, puis réessayez.</translation>
    </message>
    <message>
        <source>Another change is still being saved. Try again once it is done.</source>
        <translation>Une autre modification est en cours d'enregistrement. Réessayez une fois celle-ci terminée.</translation>
    </message>
    <message>
        <source>This week was changed elsewhere meanwhile. It has been reloaded; check your changes and save again.</source>
        <translation>Cette semaine a été modifiée ailleurs entre-temps. Elle a été rechargée ; vérifiez vos modifications et enregistrez à nouveau.</translation>
    </message>
    <message>
        <source>Aucune route trouvée pour la semaine précédente</source>
        <translation>Aucune route trouvée pour la semaine précédente</translation>
    </message>
    <message>
        <source>Aucun stock van trouvé pour la semaine précédente</source>
        <translation>Aucun stock van trouvé pour la semaine précédente</translation>
    </message>
    <message>
        <source>Aucune route trouvée pour cet opérateur</source>
        <translation>Aucune route trouvée pour cet opérateur</translation>
    </message>
</context>
</TS>
