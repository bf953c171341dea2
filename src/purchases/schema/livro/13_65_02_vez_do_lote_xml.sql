--#migracao 20261228_13_65_02_vez_do_lote_xml | Vez de gravar uma compra do lote de XML entre os computadores
-- Two computers importing the same folder of purchase XML at once take turns
-- per file on this row, so a note never becomes two purchases (nor its new
-- supplier two people).
UPDATE OR INSERT INTO TRAVA_CADASTRO (NOME, VEZES) VALUES ('COMPRA_XML', 0) MATCHING (NOME);
COMMIT;
