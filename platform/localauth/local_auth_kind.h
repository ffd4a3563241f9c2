#pragma once

// A kind of system authentication the computer offers.
enum class LocalAuthKind { face, fingerprint, iris, strong, weak };
