% The entry point of the executable that gplc compiles from family.pl and
% toplevel.pl; consulting systems are told to run main on the command line.
:- initialization(main).
