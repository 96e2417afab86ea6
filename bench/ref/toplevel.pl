% A query loop in ISO Prolog that answers as prolog_runtime does, so that
% the reference systems do the same work per query and their transcripts
% can be compared with its own: every solution is printed at once as
% "X = v, Y = w." (or "true."), "false." when there is none, and
% "syntax_error." for a text that does not read. Variables named with a
% leading "_" are not shown. "?- " is flushed after each answer, and the
% loop ends at halt or at the end of input.

main :-
    repeat,
    write('?- '),
    flush_output,
    read_query(Query, Names),
    answer(Query, Names),
    fail.

read_query(Query, Names) :-
    catch(read_term(user_input, Query, [variable_names(Names)]),
          error(syntax_error(_), _),
          Query = '$syntax_error').

answer(end_of_file, _) :- !, halt.
answer('$syntax_error', _) :- !, write('syntax_error.'), crlf.
% findall keeps one list cell per solution only to tell whether there was
% one; the solution itself is printed as soon as it is found.
answer(Query, Names) :-
    findall(x, (catch(Query, _, fail), write_answer(Names)), Found),
    ( Found == [] -> write('false.'), crlf ; true ).

write_answer(Names) :-
    shown(Names, Shown),
    write_bindings(Shown),
    write('.'),
    crlf.

shown([], []).
shown([Name = Value | Names], Shown) :-
    (   atom_codes(Name, [0'_ | _])
    ->  Shown = Rest
    ;   Shown = [Name = Value | Rest]
    ),
    shown(Names, Rest).

write_bindings([]) :- write(true).
write_bindings([Binding | Bindings]) :-
    write_binding(Binding),
    write_more(Bindings).

write_more([]).
write_more([Binding | Bindings]) :-
    write(', '),
    write_binding(Binding),
    write_more(Bindings).

write_binding(Name = Value) :- write(Name), write(' = '), write(Value).

crlf :- put_char('\r'), nl.
