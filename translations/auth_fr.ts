<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>PairingScreen</name>
    <message>
        <source>Starting activation...</source>
        <translation>Activation en cours...</translation>
    </message>
    <message>
        <source>Retrieving credentials...</source>
        <translation>Récupération des identifiants...</translation>
    </message>
    <message>
        <source>Activation successful!</source>
        <translation>Activation réussie !</translation>
    </message>
    <message>
        <source>Activation rejected by administrator.</source>
        <translation>Activation refusée par l&apos;administrateur.</translation>
    </message>
    <message>
        <source>Activation code expired.</source>
        <translation>Code d&apos;activation expiré.</translation>
    </message>
    <message>
        <source>Device Activation</source>
        <translation>Activation appareil</translation>
    </message>
    <message>
        <source>Give this code to your administrator to activate this device.</source>
        <translation>Communiquez ce code à votre administrateur pour activer cet appareil.</translation>
    </message>
    <message>
        <source>Activation is not available. Restart the application.</source>
        <translation>L&apos;activation n&apos;est pas disponible. Redémarrez l&apos;application.</translation>
    </message>
</context>
<context>
    <name>PairingController</name>
    <message>
        <source>The preferences could not be saved, so the device was not activated.</source>
        <translation>Les préférences n&apos;ont pas pu être enregistrées : l&apos;appareil n&apos;a donc pas été activé.</translation>
    </message>
</context>
</TS>
