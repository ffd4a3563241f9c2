#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The application's configuration: every address, key and client the
// program talks to lives here. Each value can be overridden by an
// environment variable so tests and the local stand-in can point the
// program at 127.0.0.1.
namespace config {

// Family service base address, "https://" + host (TLM_SERVICE_URL).
QString serviceBaseUrl();

// The web site the help, privacy and terms pages live on, without a
// trailing "/" (TLM_SITE_URL).
QString siteBaseUrl();

// Registrable domain of the service host; pinned trust applies to it and
// every sub-domain (TLM_SERVICE_DOMAIN; defaults to the host of
// TLM_SERVICE_URL when only that is set).
QString serviceDomain();

// PEM text of the single root the pinned trust store holds. The built-in
// root is ISRG Root X1; TLM_SERVICE_CA names a PEM file that replaces it
// (the stand-in and tests use their own test CA).
QByteArray pinnedRootPem();

// Pinning applies only before this local moment.
QDateTime pinningCutoff();

// --- Cloud identity and desktop sign-in -----------------------------------
// A "setting" below is read from the preferences store (QSettings key named
// in its comment) when its environment variable is not set.

// Web API key of the identity service (TLM_IDENTITY_API_KEY, setting
// "tlm.identity.apiKey"). The default is a placeholder; the local emulator
// accepts any key.
QString identityApiKey();

// Identity Toolkit v1 base (TLM_IDENTITY_URL), no trailing "/".
QString identityBaseUrl();

// Secure Token v1 base (TLM_SECURETOKEN_URL), no trailing "/".
QString secureTokenBaseUrl();

// OAuth client of the desktop Google sign-in (TLM_OAUTH_CLIENT_ID /
// TLM_OAUTH_CLIENT_SECRET, settings "tlm.oauth.clientId" /
// "tlm.oauth.clientSecret"). An installed-app client secret is not
// confidential, but it is still never logged.
QString oauthClientId();
QString oauthClientSecret();

// Google's OAuth endpoints for installed applications
// (TLM_OAUTH_AUTH_URL / TLM_OAUTH_TOKEN_URL), so tests can use a double.
QString oauthAuthorizationUrl();
QString oauthTokenUrl();
// --- end of cloud identity and desktop sign-in ----------------------------

// --- Self-update -----------------------------------------------------------
// The update manifest, an https address ending in "/latest.json"
// (TLM_UPDATE_MANIFEST_URL).
QString updateManifestUrl();

// Host names that manifest entries may point to, lower case
// (TLM_UPDATE_ALLOWED_HOSTS, comma-separated).
QStringList updateAllowedHosts();

// PEM text of a root the update site may also be trusted by, in addition to
// the system's roots (TLM_UPDATE_CA names a PEM file; the stand-in's own
// CA). Empty when unset or unreadable.
QByteArray updateExtraRootPem();
// --- end of self-update ----------------------------------------------------

// --- Live sessions ----------------------------------------------------------
// Host of the public STUN server that live sessions and calls use when the
// service gives no ICE servers (TLM_STUN_HOST); reached as stunServerUrl().
QString stunHost();
// "stun:<stunHost>:19302".
QString stunServerUrl();

// ICE may use 127.0.0.1 as a host address (TLM_WEBRTC_LOOPBACK=1): the
// stand-in's child devices run on this machine.
bool webrtcLoopback();
// --- end of live sessions --------------------------------------------------

} // namespace config
