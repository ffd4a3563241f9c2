#pragma once

// Makes the home screen the content of every signed-in frame and registers
// what its menu opens from the account: "logout" (signs out of the identity
// client; the sign-in gate then drops the frame) and "deleteAccount" (the
// account deletion screen).
void installSignedInHome();
