// Temporary stand-in for the shared reachability probe.
int CheckInternetReachable() {
    return 1;
}
