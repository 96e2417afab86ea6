% prolog_runtime's built-in program, for the reference Prolog systems.
parent(john, mary).
parent(mary, susan).
parent(susan, anna).
ancestor(X, Y) :- parent(X, Y).
ancestor(X, Y) :- parent(X, Z), ancestor(Z, Y).

% The predicates the scripted workloads assert (bench/make_session.sh).
:- dynamic(item/2).
:- dynamic(p/1).
