0 2 0 1 1 1 4 0 1 0 0 fixed width
   1  -2  30 400   5   6
