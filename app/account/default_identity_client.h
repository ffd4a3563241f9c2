#pragma once

class IdentityClient;
struct IdentityOptions;

// The identity client of the application's default cloud app, made on first
// use from the configuration (key, endpoint bases) and kept for the life of
// the program. Touched on the UI thread only.
IdentityClient &defaultIdentityClient();
// Replaces it (tests hand in a client against the emulator); the caller
// keeps ownership. Null makes the next use create the configured one.
void setDefaultIdentityClient(IdentityClient *client);

// The options of the configured client.
IdentityOptions configuredIdentityOptions();
