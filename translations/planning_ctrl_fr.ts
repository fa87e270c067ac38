<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>RoutePlanningController</name>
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
