# Provisional; the shell integration is being written.
