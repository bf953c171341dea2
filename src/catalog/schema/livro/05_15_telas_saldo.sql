--#migracao 20260501_15_telas_manutencao_saldo | Telas de divergencia e regularizacao do saldo
-- The two stock-balance screens, granted to every user.
INSERT INTO TELAS (CODIGO, NIVEL, PAI, FLAG, TELA, NOME)
  SELECT (SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM TELAS), 2, 1, 'S', 'MnDivergenciaEstoque', 'Conferir Divergencia de Estoque' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TELAS WHERE TELA = 'MnDivergenciaEstoque');
INSERT INTO TELAS (CODIGO, NIVEL, PAI, FLAG, TELA, NOME)
  SELECT (SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM TELAS), 2, 1, 'S', 'MnRegularizaSaldo', 'Regularizar Saldo (lanca ajuste)' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TELAS WHERE TELA = 'MnRegularizaSaldo');
COMMIT;
INSERT INTO PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR, VISIVEL)
  SELECT U.CODIGO, T.CODIGO, 'S', 'S', 'S', 'S', 'S' FROM USUARIOS U CROSS JOIN TELAS T
  WHERE T.TELA IN ('MnDivergenciaEstoque', 'MnRegularizaSaldo')
    AND NOT EXISTS (SELECT 1 FROM PEMISSOES P WHERE P.FKUSUARIO = U.CODIGO AND P.FKTELA = T.CODIGO);
COMMIT;
