#pragma once

class FamilyServiceDouble;
class ChildDevicePlayer;

// What the stand-in adds so the rules screens have something to show: the
// stored policies go back out as "device" events; Lan gains an iPhone with
// two app groups (Lan then has two devices), and Minh's PC a noInternet
// homework schedule. Devices already in the family are left as they are.
void playRulesFamily(FamilyServiceDouble &service, ChildDevicePlayer &devices);
