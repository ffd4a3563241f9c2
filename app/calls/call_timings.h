#pragma once

// The waits of calls and rings, in milliseconds; tests shorten them.
struct CallTimings {
    int noAnswerMs = 55000;     // an outgoing call or a lone group caller rings at most this long
    int ringScreenMs = 60000;   // an incoming-call screen closes by itself
    int lateEndMs = 10000;      // a hang-up before "started" still ends the call when it comes this soon
    int disconnectedMs = 10000; // a connection disconnected this long is lost
    int noticeMs = 3000;        // a group call's "joined", "left", "declined" notices
    int tickMs = 1000;          // the duration's tick
};

// The process's timings (tests change them before opening screens).
CallTimings &callTimings();
