--#migracao 20261228_07_60_01_cfop_nacional | CFOP: a tabela nacional de codigos fiscais de operacao
-- A new database gets the national table with the codes a shop uses every day
-- active; the others come inactive and are switched on in the CFOP register.
-- A shop that already has codes keeps its rows as they are: only the missing
-- codes are added, all of them inactive, so no list it uses changes.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE ATIVAR VARCHAR(1);
BEGIN
  ATIVAR = IIF(EXISTS(SELECT 1 FROM CFOP), 'N', 'S');
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1101, 'Compra para industrialização ou produção rural', 'E', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1101);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1102, 'Compra para comercialização', 'E', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1102);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1152, 'Transferência para comercialização', 'E', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1152);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1201, 'Devolução de venda de produção do estabelecimento', 'E', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1201);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros', 'E', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1202);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1403);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1407, 'Compra de mercadoria para uso ou consumo cuja mercadoria está sujeita ao regime de substituição tributária', 'E', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1407);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1409, 'Transferência para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1409);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1411, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1411);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1556, 'Compra de material para uso ou consumo', 'E', 'I', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1556);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1910, 'Entrada de bonificação, doação ou brinde', 'E', 'I', 'S', :ATIVAR, 'S', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1910);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1915, 'Entrada de mercadoria ou bem recebido para conserto ou reparo', 'E', 'I', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1915);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1916, 'Retorno de mercadoria ou bem remetido para conserto ou reparo', 'E', 'I', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1916);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 1949, 'Outra entrada de mercadoria ou prestação de serviço não especificada', 'E', 'I', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1949);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2101, 'Compra para industrialização ou produção rural', 'E', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2101);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2102, 'Compra para comercialização', 'E', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2102);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2152, 'Transferência para comercialização', 'E', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2152);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2201, 'Devolução de venda de produção do estabelecimento', 'E', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2201);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros', 'E', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2202);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2403);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2407, 'Compra de mercadoria para uso ou consumo cuja mercadoria está sujeita ao regime de substituição tributária', 'E', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2407);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2411, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2411);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2556, 'Compra de material para uso ou consumo', 'E', 'E', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2556);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2910, 'Entrada de bonificação, doação ou brinde', 'E', 'E', 'S', :ATIVAR, 'S', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2910);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 2949, 'Outra entrada de mercadoria ou prestação de serviço não especificada', 'E', 'E', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2949);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5101, 'Venda de produção do estabelecimento', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5101);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5102, 'Venda de mercadoria adquirida ou recebida de terceiros', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5102);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5103, 'Venda de produção do estabelecimento, efetuada fora do estabelecimento', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5103);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5104, 'Venda de mercadoria adquirida ou recebida de terceiros, efetuada fora do estabelecimento', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5104);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5152, 'Transferência de mercadoria adquirida ou recebida de terceiros', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5152);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5202, 'Devolução de compra para comercialização', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5202);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5401, 'Venda de produção do estabelecimento com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5401);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5403, 'Venda de mercadoria de terceiros sujeita ao regime de substituição tributária, na condição de contribuinte substituto', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5403);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5405, 'Venda de mercadoria de terceiros sujeita ao regime de substituição tributária, na condição de contribuinte substituído', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5405);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5409, 'Transferência de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5409);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5411, 'Devolução de compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'I', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5411);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5910, 'Remessa em bonificação, doação ou brinde', 'S', 'I', 'S', :ATIVAR, 'S', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5910);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5911, 'Remessa de amostra grátis', 'S', 'I', 'S', :ATIVAR, 'S', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5911);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5915, 'Remessa de mercadoria ou bem para conserto ou reparo', 'S', 'I', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5915);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5916, 'Retorno de mercadoria ou bem recebido para conserto ou reparo', 'S', 'I', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5916);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5929, 'Lançamento efetuado em decorrência de emissão de documento fiscal relativo a operação também registrada em equipamento emissor de cupom fiscal', 'S', 'I', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5929);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 5949, 'Outra saída de mercadoria ou prestação de serviço não especificado', 'S', 'I', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5949);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6101, 'Venda de produção do estabelecimento', 'S', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6101);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6102, 'Venda de mercadoria adquirida ou recebida de terceiros', 'S', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6102);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6107, 'Venda de produção do estabelecimento, destinada a não contribuinte', 'S', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6107);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6108, 'Venda de mercadoria adquirida ou recebida de terceiros, destinada a não contribuinte', 'S', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6108);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6152, 'Transferência de mercadoria adquirida ou recebida de terceiros', 'S', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6152);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6202, 'Devolução de compra para comercialização', 'S', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6202);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6403, 'Venda de mercadoria de terceiros sujeita ao regime de substituição tributária, na condição de contribuinte substituto', 'S', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6403);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6404, 'Venda de mercadoria sujeita ao regime de substituição tributária, cujo imposto já tenha sido retido anteriormente', 'S', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6404);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6411, 'Devolução de compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'E', 'S', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6411);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6910, 'Remessa em bonificação, doação ou brinde', 'S', 'E', 'S', :ATIVAR, 'S', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6910);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6915, 'Remessa de mercadoria ou bem para conserto ou reparo', 'S', 'E', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6915);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6916, 'Retorno de mercadoria ou bem recebido para conserto ou reparo', 'S', 'E', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6916);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6929, 'Lançamento efetuado em decorrência de emissão de documento fiscal relativo a operação também registrada em equipamento emissor de cupom fiscal', 'S', 'E', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6929);
  INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
  SELECT 6949, 'Outra saída de mercadoria ou prestação de serviço não especificado', 'S', 'E', 'N', :ATIVAR, 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6949);
END^
SET TERM ; ^
COMMIT;
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1111, 'Compra para industrialização de mercadoria recebida anteriormente em consignação industrial', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1111);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1113, 'Compra para comercialização, de mercadoria recebida anteriormente em consignação mercantil', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1113);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1116, 'Compra para industrialização ou produção rural originada de encomenda para recebimento futuro', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1116);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1117, 'Compra para comercialização originada de encomenda para recebimento futuro', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1117);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1118, 'Compra de mercadoria para comercialização pelo adquirente originário, entregue pelo vendedor remetente ao destinatário, em venda à ordem', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1118);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1120, 'Compra para industrialização, em venda à ordem, já recebida do vendedor remetente', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1120);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1121, 'Compra para comercialização, em venda à ordem, já recebida do vendedor remetente', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1121);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1122, 'Compra para industrialização em que a mercadoria foi remetida pelo fornecedor ao industrializador sem transitar pelo estabelecimento adquirente', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1122);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1124, 'Industrialização efetuada por outra empresa', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1124);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1125, 'Industrialização efetuada por outra empresa quando a mercadoria remetida para utilização no processo não transitou pelo estabelecimento adquirente', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1125);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1126, 'Compra para utilização na prestação de serviço sujeita ao ICMS', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1126);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1128, 'Compra para utilização na prestação de serviço sujeita ao ISSQN', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1128);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1151, 'Transferência para industrialização ou produção rural', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1151);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1153, 'Transferência de energia elétrica para distribuição', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1153);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1154, 'Transferência para utilização na prestação de serviço', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1154);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1159, 'Entrada decorrente do fornecimento de produto ou mercadoria de ato cooperativo', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1159);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1203, 'Devolução de venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1203);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1204, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1204);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1205, 'Anulação de valor relativo à prestação de serviço de comunicação', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1205);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1206, 'Anulação de valor relativo à prestação de serviço de transporte', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1206);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1207, 'Anulação de valor relativo à venda de energia elétrica', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1207);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1208, 'Devolução de produção do estabelecimento, remetida em transferência', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1208);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1209, 'Devolução de mercadoria adquirida ou recebida de terceiros, remetida em transferência', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1209);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1251, 'Compra de energia elétrica para distribuição ou comercialização', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1251);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1252, 'Compra de energia elétrica por estabelecimento industrial', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1252);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1253, 'Compra de energia elétrica por estabelecimento comercial', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1253);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1254, 'Compra de energia elétrica por estabelecimento prestador de serviço de transporte', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1254);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1255, 'Compra de energia elétrica por estabelecimento prestador de serviço de comunicação', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1255);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1256, 'Compra de energia elétrica por estabelecimento de produtor rural', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1256);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1257, 'Compra de energia elétrica para consumo por demanda contratada', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1257);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1301, 'Aquisição de serviço de comunicação para execução de serviço da mesma natureza', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1301);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1302, 'Aquisição de serviço de comunicação por estabelecimento industrial', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1302);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1303, 'Aquisição de serviço de comunicação por estabelecimento comercial', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1303);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1304, 'Aquisição de serviço de comunicação por estabelecimento de prestador de serviço de transporte', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1304);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1305, 'Aquisição de serviço de comunicação por estabelecimento de geradora ou de distribuidora de energia elétrica', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1305);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1306, 'Aquisição de serviço de comunicação por estabelecimento de produtor rural', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1306);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1351, 'Aquisição de serviço de transporte para execução de serviço da mesma natureza', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1351);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1352, 'Aquisição de serviço de transporte por estabelecimento industrial', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1352);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1353, 'Aquisição de serviço de transporte por estabelecimento comercial', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1353);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1354, 'Aquisição de serviço de transporte por estabelecimento de prestador de serviço de comunicação', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1354);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1355, 'Aquisição de serviço de transporte por estabelecimento de geradora ou de distribuidora de energia elétrica', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1355);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1356, 'Aquisição de serviço de transporte por estabelecimento de produtor rural', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1356);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1360, 'Aquisição de serviço de transporte por contribuinte substituto em relação ao serviço de transporte', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1360);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1401, 'Compra para industrialização ou produção rural em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1401);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1406, 'Compra de bem para o ativo imobilizado cuja mercadoria está sujeita ao regime de substituição tributária', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1406);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1408, 'Transferência para industrialização ou produção rural em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1408);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1410, 'Devolução de venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1410);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1414, 'Retorno de produção do estabelecimento, remetida para venda fora do estabelecimento, com produto sujeito ao regime de substituição tributária', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1414);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1415, 'Retorno de mercadoria de terceiros, remetida para venda fora do estabelecimento, com mercadoria sujeita ao regime de substituição tributária', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1415);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1451, 'Retorno de animal do estabelecimento produtor', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1451);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1452, 'Retorno de insumo não utilizado na produção', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1452);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1501, 'Entrada de mercadoria recebida com fim específico de exportação', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1501);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1503, 'Entrada decorrente de devolução de produto remetido com fim específico de exportação, de produção do estabelecimento', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1503);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1504, 'Entrada decorrente de devolução de mercadoria remetida com fim específico de exportação, adquirida ou recebida de terceiros', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1504);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1505, 'Entrada decorrente de devolução de mercadorias remetidas para formação de lote de exportação, de produção do próprio estabelecimento', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1505);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1506, 'Entrada decorrente de devolução de mercadorias remetidas para formação de lote de exportação, adquiridas ou recebidas de terceiros', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1506);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1551, 'Compra de bem para o ativo imobilizado', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1551);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1552, 'Transferência de bem do ativo imobilizado', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1552);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1553, 'Devolução de venda de bem do ativo imobilizado', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1553);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1554, 'Retorno de bem do ativo imobilizado remetido para uso fora do estabelecimento', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1554);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1555, 'Entrada de bem do ativo imobilizado de terceiro, remetido para uso no estabelecimento', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1555);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1557, 'Transferência de material para uso ou consumo', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1557);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1601, 'Recebimento, por transferência, de crédito de ICMS', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1601);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1602, 'Recebimento, por transferência, de saldo credor de ICMS de outro estabelecimento da mesma empresa, para compensação de saldo devedor de ICMS', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1602);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1603, 'Ressarcimento de ICMS retido por substituição tributária', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1603);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1604, 'Lançamento do crédito relativo à compra de bem para o ativo imobilizado', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1604);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1605, 'Recebimento, por transferência, de saldo devedor de ICMS de outro estabelecimento da mesma empresa', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1605);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1651, 'Compra de combustível ou lubrificante para industrialização subsequente', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1651);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1652, 'Compra de combustível ou lubrificante para comercialização', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1652);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1653, 'Compra de combustível ou lubrificante por consumidor ou usuário final', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1653);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1658, 'Transferência de combustível ou lubrificante para industrialização', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1658);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1659, 'Transferência de combustível ou lubrificante para comercialização', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1659);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1660, 'Devolução de venda de combustível ou lubrificante destinado à industrialização subsequente', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1660);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1661, 'Devolução de venda de combustível ou lubrificante destinado à comercialização', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1661);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1662, 'Devolução de venda de combustível ou lubrificante destinado a consumidor ou usuário final', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1662);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1663, 'Entrada de combustível ou lubrificante para armazenagem', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1663);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1664, 'Retorno de combustível ou lubrificante remetido para armazenagem', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1664);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1901, 'Entrada para industrialização por encomenda', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1901);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1902, 'Retorno de mercadoria remetida para industrialização por encomenda', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1902);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1903, 'Entrada de mercadoria remetida para industrialização e não aplicada no referido processo', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1903);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1904, 'Retorno de remessa para venda fora do estabelecimento', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1904);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1905, 'Entrada de mercadoria recebida para depósito em depósito fechado ou armazém geral', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1905);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1906, 'Retorno de mercadoria remetida para depósito fechado ou armazém geral', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1906);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1907, 'Retorno simbólico de mercadoria remetida para depósito fechado ou armazém geral', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1907);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1908, 'Entrada de bem por conta de contrato de comodato', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1908);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1909, 'Retorno de bem remetido por conta de contrato de comodato', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1909);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1911, 'Entrada de amostra grátis', 'E', 'I', 'S', 'N', 'S', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1911);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1912, 'Entrada de mercadoria ou bem recebido para demonstração', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1912);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1913, 'Retorno de mercadoria ou bem remetido para demonstração', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1913);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1914, 'Retorno de mercadoria ou bem remetido para exposição ou feira', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1914);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1917, 'Entrada de mercadoria recebida em consignação mercantil ou industrial', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1917);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1918, 'Devolução de mercadoria remetida em consignação mercantil ou industrial', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1918);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1919, 'Devolução simbólica de mercadoria vendida ou utilizada em processo industrial, remetida anteriormente em consignação', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1919);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1920, 'Entrada de vasilhame ou sacaria', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1920);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1921, 'Retorno de vasilhame ou sacaria', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1921);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1922, 'Lançamento efetuado a título de simples faturamento decorrente de compra para recebimento futuro', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1922);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1923, 'Entrada de mercadoria recebida do vendedor remetente, em venda à ordem', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1923);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1924, 'Entrada para industrialização por conta e ordem do adquirente da mercadoria, quando esta não transitar pelo estabelecimento do adquirente', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1924);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1925, 'Retorno de mercadoria remetida para industrialização por conta e ordem do adquirente, quando esta não transitar pelo estabelecimento do adquirente', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1925);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1926, 'Lançamento efetuado a título de reclassificação de mercadoria decorrente de formação de kit ou de sua desagregação', 'E', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1926);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1931, 'Lançamento do tomador do serviço de transporte com retenção do imposto atribuída ao remetente, por transportador autônomo ou não inscrito na UF', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1931);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1932, 'Aquisição de serviço de transporte iniciado em unidade da Federação diversa daquela onde inscrito o prestador', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1932);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1933, 'Aquisição de serviço tributado pelo ISSQN', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1933);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 1934, 'Entrada simbólica de mercadoria recebida para depósito fechado ou armazém geral', 'E', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 1934);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2111, 'Compra para industrialização de mercadoria recebida anteriormente em consignação industrial', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2111);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2113, 'Compra para comercialização, de mercadoria recebida anteriormente em consignação mercantil', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2113);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2116, 'Compra para industrialização ou produção rural originada de encomenda para recebimento futuro', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2116);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2117, 'Compra para comercialização originada de encomenda para recebimento futuro', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2117);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2118, 'Compra de mercadoria para comercialização pelo adquirente originário, entregue pelo vendedor remetente ao destinatário, em venda à ordem', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2118);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2120, 'Compra para industrialização, em venda à ordem, já recebida do vendedor remetente', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2120);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2121, 'Compra para comercialização, em venda à ordem, já recebida do vendedor remetente', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2121);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2122, 'Compra para industrialização em que a mercadoria foi remetida pelo fornecedor ao industrializador sem transitar pelo estabelecimento adquirente', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2122);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2124, 'Industrialização efetuada por outra empresa', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2124);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2125, 'Industrialização efetuada por outra empresa quando a mercadoria remetida para utilização no processo não transitou pelo estabelecimento adquirente', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2125);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2126, 'Compra para utilização na prestação de serviço sujeita ao ICMS', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2126);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2128, 'Compra para utilização na prestação de serviço sujeita ao ISSQN', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2128);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2151, 'Transferência para industrialização ou produção rural', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2151);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2153, 'Transferência de energia elétrica para distribuição', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2153);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2154, 'Transferência para utilização na prestação de serviço', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2154);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2159, 'Entrada decorrente do fornecimento de produto ou mercadoria de ato cooperativo', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2159);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2203, 'Devolução de venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2203);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2204, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2204);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2205, 'Anulação de valor relativo à prestação de serviço de comunicação', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2205);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2206, 'Anulação de valor relativo à prestação de serviço de transporte', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2206);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2207, 'Anulação de valor relativo à venda de energia elétrica', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2207);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2208, 'Devolução de produção do estabelecimento, remetida em transferência', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2208);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2209, 'Devolução de mercadoria adquirida ou recebida de terceiros, remetida em transferência', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2209);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2251, 'Compra de energia elétrica para distribuição ou comercialização', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2251);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2252, 'Compra de energia elétrica por estabelecimento industrial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2252);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2253, 'Compra de energia elétrica por estabelecimento comercial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2253);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2254, 'Compra de energia elétrica por estabelecimento prestador de serviço de transporte', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2254);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2255, 'Compra de energia elétrica por estabelecimento prestador de serviço de comunicação', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2255);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2256, 'Compra de energia elétrica por estabelecimento de produtor rural', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2256);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2257, 'Compra de energia elétrica para consumo por demanda contratada', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2257);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2301, 'Aquisição de serviço de comunicação para execução de serviço da mesma natureza', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2301);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2302, 'Aquisição de serviço de comunicação por estabelecimento industrial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2302);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2303, 'Aquisição de serviço de comunicação por estabelecimento comercial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2303);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2304, 'Aquisição de serviço de comunicação por estabelecimento de prestador de serviço de transporte', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2304);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2305, 'Aquisição de serviço de comunicação por estabelecimento de geradora ou de distribuidora de energia elétrica', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2305);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2306, 'Aquisição de serviço de comunicação por estabelecimento de produtor rural', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2306);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2351, 'Aquisição de serviço de transporte para execução de serviço da mesma natureza', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2351);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2352, 'Aquisição de serviço de transporte por estabelecimento industrial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2352);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2353, 'Aquisição de serviço de transporte por estabelecimento comercial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2353);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2354, 'Aquisição de serviço de transporte por estabelecimento de prestador de serviço de comunicação', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2354);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2355, 'Aquisição de serviço de transporte por estabelecimento de geradora ou de distribuidora de energia elétrica', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2355);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2356, 'Aquisição de serviço de transporte por estabelecimento de produtor rural', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2356);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2360, 'Aquisição de serviço de transporte por contribuinte substituto em relação ao serviço de transporte', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2360);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2401, 'Compra para industrialização ou produção rural em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2401);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2406, 'Compra de bem para o ativo imobilizado cuja mercadoria está sujeita ao regime de substituição tributária', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2406);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2408, 'Transferência para industrialização ou produção rural em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2408);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2409, 'Transferência para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2409);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2410, 'Devolução de venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2410);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2414, 'Retorno de produção do estabelecimento, remetida para venda fora do estabelecimento, com produto sujeito ao regime de substituição tributária', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2414);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2415, 'Retorno de mercadoria de terceiros, remetida para venda fora do estabelecimento, com mercadoria sujeita ao regime de substituição tributária', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2415);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2451, 'Retorno de animal do estabelecimento produtor', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2451);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2452, 'Retorno de insumo não utilizado na produção', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2452);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2501, 'Entrada de mercadoria recebida com fim específico de exportação', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2501);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2503, 'Entrada decorrente de devolução de produto remetido com fim específico de exportação, de produção do estabelecimento', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2503);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2504, 'Entrada decorrente de devolução de mercadoria remetida com fim específico de exportação, adquirida ou recebida de terceiros', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2504);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2505, 'Entrada decorrente de devolução de mercadorias remetidas para formação de lote de exportação, de produção do próprio estabelecimento', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2505);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2506, 'Entrada decorrente de devolução de mercadorias remetidas para formação de lote de exportação, adquiridas ou recebidas de terceiros', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2506);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2551, 'Compra de bem para o ativo imobilizado', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2551);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2552, 'Transferência de bem do ativo imobilizado', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2552);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2553, 'Devolução de venda de bem do ativo imobilizado', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2553);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2554, 'Retorno de bem do ativo imobilizado remetido para uso fora do estabelecimento', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2554);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2555, 'Entrada de bem do ativo imobilizado de terceiro, remetido para uso no estabelecimento', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2555);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2557, 'Transferência de material para uso ou consumo', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2557);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2603, 'Ressarcimento de ICMS retido por substituição tributária', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2603);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2651, 'Compra de combustível ou lubrificante para industrialização subsequente', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2651);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2652, 'Compra de combustível ou lubrificante para comercialização', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2652);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2653, 'Compra de combustível ou lubrificante por consumidor ou usuário final', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2653);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2658, 'Transferência de combustível ou lubrificante para industrialização', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2658);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2659, 'Transferência de combustível ou lubrificante para comercialização', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2659);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2660, 'Devolução de venda de combustível ou lubrificante destinado à industrialização subsequente', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2660);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2661, 'Devolução de venda de combustível ou lubrificante destinado à comercialização', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2661);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2662, 'Devolução de venda de combustível ou lubrificante destinado a consumidor ou usuário final', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2662);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2663, 'Entrada de combustível ou lubrificante para armazenagem', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2663);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2664, 'Retorno de combustível ou lubrificante remetido para armazenagem', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2664);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2901, 'Entrada para industrialização por encomenda', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2901);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2902, 'Retorno de mercadoria remetida para industrialização por encomenda', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2902);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2903, 'Entrada de mercadoria remetida para industrialização e não aplicada no referido processo', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2903);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2904, 'Retorno de remessa para venda fora do estabelecimento', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2904);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2905, 'Entrada de mercadoria recebida para depósito em depósito fechado ou armazém geral', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2905);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2906, 'Retorno de mercadoria remetida para depósito fechado ou armazém geral', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2906);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2907, 'Retorno simbólico de mercadoria remetida para depósito fechado ou armazém geral', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2907);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2908, 'Entrada de bem por conta de contrato de comodato', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2908);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2909, 'Retorno de bem remetido por conta de contrato de comodato', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2909);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2911, 'Entrada de amostra grátis', 'E', 'E', 'S', 'N', 'S', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2911);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2912, 'Entrada de mercadoria ou bem recebido para demonstração', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2912);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2913, 'Retorno de mercadoria ou bem remetido para demonstração', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2913);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2914, 'Retorno de mercadoria ou bem remetido para exposição ou feira', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2914);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2915, 'Entrada de mercadoria ou bem recebido para conserto ou reparo', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2915);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2916, 'Retorno de mercadoria ou bem remetido para conserto ou reparo', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2916);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2917, 'Entrada de mercadoria recebida em consignação mercantil ou industrial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2917);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2918, 'Devolução de mercadoria remetida em consignação mercantil ou industrial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2918);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2919, 'Devolução simbólica de mercadoria vendida ou utilizada em processo industrial, remetida anteriormente em consignação', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2919);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2920, 'Entrada de vasilhame ou sacaria', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2920);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2921, 'Retorno de vasilhame ou sacaria', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2921);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2922, 'Lançamento efetuado a título de simples faturamento decorrente de compra para recebimento futuro', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2922);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2923, 'Entrada de mercadoria recebida do vendedor remetente, em venda à ordem', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2923);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2924, 'Entrada para industrialização por conta e ordem do adquirente da mercadoria, quando esta não transitar pelo estabelecimento do adquirente', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2924);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2925, 'Retorno de mercadoria remetida para industrialização por conta e ordem do adquirente, quando esta não transitar pelo estabelecimento do adquirente', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2925);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2931, 'Lançamento do tomador do serviço de transporte com retenção do imposto atribuída ao remetente, por transportador autônomo ou não inscrito na UF', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2931);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2932, 'Aquisição de serviço de transporte iniciado em unidade da Federação diversa daquela onde inscrito o prestador', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2932);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2933, 'Aquisição de serviço tributado pelo ISSQN', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2933);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 2934, 'Entrada simbólica de mercadoria recebida para depósito fechado ou armazém geral', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 2934);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3101, 'Compra para industrialização ou produção rural', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3101);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3102, 'Compra para comercialização', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3102);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3126, 'Compra para utilização na prestação de serviço sujeita ao ICMS', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3126);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3127, 'Compra para industrialização sob o regime de drawback', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3127);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3128, 'Compra para utilização na prestação de serviço sujeita ao ISSQN', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3128);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3201, 'Devolução de venda de produção do estabelecimento', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3201);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3202);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3205, 'Anulação de valor relativo à prestação de serviço de comunicação', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3205);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3206, 'Anulação de valor relativo à prestação de serviço de transporte', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3206);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3207, 'Anulação de valor relativo à venda de energia elétrica', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3207);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3211, 'Devolução de venda de produção do estabelecimento sob o regime de drawback', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3211);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3251, 'Compra de energia elétrica para distribuição ou comercialização', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3251);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3301, 'Aquisição de serviço de comunicação para execução de serviço da mesma natureza', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3301);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3351, 'Aquisição de serviço de transporte para execução de serviço da mesma natureza', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3351);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3352, 'Aquisição de serviço de transporte por estabelecimento industrial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3352);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3353, 'Aquisição de serviço de transporte por estabelecimento comercial', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3353);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3354, 'Aquisição de serviço de transporte por estabelecimento de prestador de serviço de comunicação', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3354);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3355, 'Aquisição de serviço de transporte por estabelecimento de geradora ou de distribuidora de energia elétrica', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3355);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3356, 'Aquisição de serviço de transporte por estabelecimento de produtor rural', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3356);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3503, 'Entrada decorrente de devolução de produto remetido com fim específico de exportação, de produção do estabelecimento', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3503);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3551, 'Compra de bem para o ativo imobilizado', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3551);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3553, 'Devolução de venda de bem do ativo imobilizado', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3553);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3556, 'Compra de material para uso ou consumo', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3556);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3651, 'Compra de combustível ou lubrificante para industrialização subsequente', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3651);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3652, 'Compra de combustível ou lubrificante para comercialização', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3652);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3653, 'Compra de combustível ou lubrificante por consumidor ou usuário final', 'E', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3653);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3930, 'Lançamento efetuado a título de entrada de bem sob amparo de regime especial aduaneiro de admissão temporária', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3930);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 3949, 'Outra entrada de mercadoria ou prestação de serviço não especificada', 'E', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 3949);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5105, 'Venda de produção do estabelecimento que não deva por ele transitar', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5105);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5106, 'Venda de mercadoria adquirida ou recebida de terceiros, que não deva por ele transitar', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5106);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5109, 'Venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5109);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5110, 'Venda de mercadoria adquirida ou recebida de terceiros, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5110);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5111, 'Venda de produção do estabelecimento remetida anteriormente em consignação industrial', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5111);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5112, 'Venda de mercadoria adquirida ou recebida de terceiros remetida anteriormente em consignação industrial', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5112);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5113, 'Venda de produção do estabelecimento remetida anteriormente em consignação mercantil', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5113);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5114, 'Venda de mercadoria adquirida ou recebida de terceiros remetida anteriormente em consignação mercantil', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5114);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5115, 'Venda de mercadoria adquirida ou recebida de terceiros, recebida anteriormente em consignação mercantil', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5115);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5116, 'Venda de produção do estabelecimento originada de encomenda para entrega futura', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5116);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5117, 'Venda de mercadoria adquirida ou recebida de terceiros, originada de encomenda para entrega futura', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5117);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5118, 'Venda de produção do estabelecimento entregue ao destinatário por conta e ordem do adquirente originário, em venda à ordem', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5118);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5119, 'Venda de mercadoria de terceiros entregue ao destinatário por conta e ordem do adquirente originário, em venda à ordem', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5119);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5120, 'Venda de mercadoria adquirida ou recebida de terceiros entregue ao destinatário pelo vendedor remetente, em venda à ordem', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5120);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5122, 'Venda de produção do estabelecimento remetida para industrialização, por conta e ordem do adquirente, sem transitar pelo adquirente', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5122);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5123, 'Venda de mercadoria de terceiros remetida para industrialização, por conta e ordem do adquirente, sem transitar pelo adquirente', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5123);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5124, 'Industrialização efetuada para outra empresa', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5124);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5125, 'Industrialização efetuada para outra empresa quando a mercadoria recebida para o processo não transitar pelo estabelecimento adquirente', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5125);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5151, 'Transferência de produção do estabelecimento', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5151);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5153, 'Transferência de energia elétrica', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5153);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5155, 'Transferência de produção do estabelecimento, que não deva por ele transitar', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5155);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5156, 'Transferência de mercadoria adquirida ou recebida de terceiros, que não deva por ele transitar', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5156);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5201, 'Devolução de compra para industrialização ou produção rural', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5201);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5205, 'Anulação de valor relativo a aquisição de serviço de comunicação', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5205);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5206, 'Anulação de valor relativo a aquisição de serviço de transporte', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5206);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5207, 'Anulação de valor relativo à compra de energia elétrica', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5207);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5208, 'Devolução de mercadoria recebida em transferência para industrialização ou produção rural', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5208);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5209, 'Devolução de mercadoria recebida em transferência para comercialização', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5209);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5210, 'Devolução de compra para utilização na prestação de serviço', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5210);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5251, 'Venda de energia elétrica para distribuição ou comercialização', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5251);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5252, 'Venda de energia elétrica para estabelecimento industrial', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5252);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5253, 'Venda de energia elétrica para estabelecimento comercial', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5253);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5254, 'Venda de energia elétrica para estabelecimento prestador de serviço de transporte', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5254);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5255, 'Venda de energia elétrica para estabelecimento prestador de serviço de comunicação', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5255);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5256, 'Venda de energia elétrica para estabelecimento de produtor rural', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5256);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5257, 'Venda de energia elétrica para consumo por demanda contratada', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5257);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5258, 'Venda de energia elétrica a não contribuinte', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5258);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5301, 'Prestação de serviço de comunicação para execução de serviço da mesma natureza', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5301);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5302, 'Prestação de serviço de comunicação a estabelecimento industrial', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5302);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5303, 'Prestação de serviço de comunicação a estabelecimento comercial', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5303);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5304, 'Prestação de serviço de comunicação a estabelecimento de prestador de serviço de transporte', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5304);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5305, 'Prestação de serviço de comunicação a estabelecimento de geradora ou de distribuidora de energia elétrica', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5305);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5306, 'Prestação de serviço de comunicação a estabelecimento de produtor rural', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5306);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5307, 'Prestação de serviço de comunicação a não contribuinte', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5307);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5351, 'Prestação de serviço de transporte para execução de serviço da mesma natureza', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5351);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5352, 'Prestação de serviço de transporte a estabelecimento industrial', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5352);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5353, 'Prestação de serviço de transporte a estabelecimento comercial', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5353);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5354, 'Prestação de serviço de transporte a estabelecimento de prestador de serviço de comunicação', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5354);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5355, 'Prestação de serviço de transporte a estabelecimento de geradora ou de distribuidora de energia elétrica', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5355);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5356, 'Prestação de serviço de transporte a estabelecimento de produtor rural', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5356);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5357, 'Prestação de serviço de transporte a não contribuinte', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5357);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5359, 'Prestação de serviço de transporte a contribuinte ou a não contribuinte quando a mercadoria transportada está dispensada de nota fiscal', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5359);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5360, 'Prestação de serviço de transporte a contribuinte substituto em relação ao serviço de transporte', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5360);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5402, 'Venda de produção do estabelecimento de produto sujeito ao regime de substituição tributária, entre contribuintes substitutos do mesmo produto', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5402);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5408, 'Transferência de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5408);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5410, 'Devolução de compra para industrialização ou produção rural em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5410);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5412, 'Devolução de bem do ativo imobilizado, em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5412);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5413, 'Devolução de mercadoria destinada ao uso ou consumo, em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5413);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5414, 'Remessa de produção do estabelecimento para venda fora do estabelecimento com produto sujeito ao regime de substituição tributária', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5414);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5415, 'Remessa de mercadoria de terceiros para venda fora do estabelecimento, com mercadoria sujeita ao regime de substituição tributária', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5415);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5451, 'Remessa de animal e de insumo para estabelecimento produtor', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5451);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5501, 'Remessa de produção do estabelecimento, com fim específico de exportação', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5501);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5502, 'Remessa de mercadoria adquirida ou recebida de terceiros, com fim específico de exportação', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5502);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5503, 'Devolução de mercadoria recebida com fim específico de exportação', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5503);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5504, 'Remessa de mercadorias para formação de lote de exportação, de produtos industrializados ou produzidos pelo próprio estabelecimento', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5504);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5505, 'Remessa de mercadorias, adquiridas ou recebidas de terceiros, para formação de lote de exportação', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5505);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5551, 'Venda de bem do ativo imobilizado', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5551);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5552, 'Transferência de bem do ativo imobilizado', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5552);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5553, 'Devolução de compra de bem para o ativo imobilizado', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5553);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5554, 'Remessa de bem do ativo imobilizado para uso fora do estabelecimento', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5554);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5555, 'Devolução de bem do ativo imobilizado de terceiro, recebido para uso no estabelecimento', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5555);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5556, 'Devolução de compra de material de uso ou consumo', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5556);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5557, 'Transferência de material de uso ou consumo', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5557);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5601, 'Transferência de crédito de ICMS acumulado', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5601);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5602, 'Transferência de saldo credor de ICMS para outro estabelecimento da mesma empresa, destinado à compensação de saldo devedor de ICMS', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5602);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5603, 'Ressarcimento de ICMS retido por substituição tributária', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5603);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5605, 'Transferência de saldo devedor de ICMS de outro estabelecimento da mesma empresa', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5605);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5606, 'Utilização de saldo credor de ICMS para extinção por compensação de débitos fiscais', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5606);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5651, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado à industrialização subsequente', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5651);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5652, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado à comercialização', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5652);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5653, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado a consumidor ou usuário final', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5653);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5654, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado à industrialização subsequente', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5654);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5655, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado à comercialização', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5655);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5656, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a consumidor ou usuário final', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5656);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5657, 'Remessa de combustível ou lubrificante adquirido ou recebido de terceiros para venda fora do estabelecimento', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5657);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5658, 'Transferência de combustível ou lubrificante de produção do estabelecimento', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5658);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5659, 'Transferência de combustível ou lubrificante adquirido ou recebido de terceiro', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5659);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5660, 'Devolução de compra de combustível ou lubrificante adquirido para industrialização subsequente', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5660);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5661, 'Devolução de compra de combustível ou lubrificante adquirido para comercialização', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5661);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5662, 'Devolução de compra de combustível ou lubrificante adquirido por consumidor ou usuário final', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5662);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5663, 'Remessa para armazenagem de combustível ou lubrificante', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5663);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5664, 'Retorno de combustível ou lubrificante recebido para armazenagem', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5664);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5665, 'Retorno simbólico de combustível ou lubrificante recebido para armazenagem', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5665);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5666, 'Remessa, por conta e ordem de terceiros, de combustível ou lubrificante recebido para armazenagem', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5666);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5667, 'Venda de combustível ou lubrificante a consumidor ou usuário final estabelecido em outra unidade da Federação', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5667);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5901, 'Remessa para industrialização por encomenda', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5901);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5902, 'Retorno de mercadoria utilizada na industrialização por encomenda', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5902);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5903, 'Retorno de mercadoria recebida para industrialização e não aplicada no referido processo', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5903);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5904, 'Remessa para venda fora do estabelecimento', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5904);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5905, 'Remessa para depósito fechado ou armazém geral', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5905);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5906, 'Retorno de mercadoria depositada em depósito fechado ou armazém geral', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5906);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5907, 'Retorno simbólico de mercadoria depositada em depósito fechado ou armazém geral', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5907);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5908, 'Remessa de bem por conta de contrato de comodato', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5908);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5909, 'Retorno de bem recebido por conta de contrato de comodato', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5909);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5912, 'Remessa de mercadoria ou bem para demonstração', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5912);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5913, 'Retorno de mercadoria ou bem recebido para demonstração', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5913);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5914, 'Remessa de mercadoria ou bem para exposição ou feira', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5914);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5917, 'Remessa de mercadoria em consignação mercantil ou industrial', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5917);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5918, 'Devolução de mercadoria recebida em consignação mercantil ou industrial', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5918);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5919, 'Devolução simbólica de mercadoria vendida ou utilizada em processo industrial, recebida anteriormente em consignação', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5919);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5920, 'Remessa de vasilhame ou sacaria', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5920);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5921, 'Devolução de vasilhame ou sacaria', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5921);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5922, 'Lançamento efetuado a título de simples faturamento decorrente de venda para entrega futura', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5922);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5923, 'Remessa de mercadoria por conta e ordem de terceiros, em venda à ordem', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5923);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5924, 'Remessa para industrialização por conta e ordem do adquirente da mercadoria, quando esta não transitar pelo estabelecimento do adquirente', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5924);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5925, 'Retorno de mercadoria recebida para industrialização por conta e ordem do adquirente, quando aquela não transitar pelo adquirente', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5925);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5926, 'Lançamento efetuado a título de reclassificação de mercadoria decorrente de formação de kit ou de sua desagregação', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5926);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5927, 'Lançamento efetuado a título de baixa de estoque decorrente de perda, roubo ou deterioração', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5927);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5928, 'Lançamento efetuado a título de baixa de estoque decorrente do encerramento da atividade da empresa', 'S', 'I', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5928);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5931, 'Lançamento de retenção do imposto atribuída ao remetente pelo serviço de transporte de transportador autônomo ou não inscrito na UF', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5931);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5932, 'Prestação de serviço de transporte iniciada em unidade da Federação diversa daquela onde inscrito o prestador', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5932);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5933, 'Prestação de serviço tributado pelo ISSQN', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5933);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 5934, 'Remessa simbólica de mercadoria depositada em armazém geral ou depósito fechado', 'S', 'I', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 5934);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6103, 'Venda de produção do estabelecimento, efetuada fora do estabelecimento', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6103);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6104, 'Venda de mercadoria adquirida ou recebida de terceiros, efetuada fora do estabelecimento', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6104);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6105, 'Venda de produção do estabelecimento que não deva por ele transitar', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6105);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6106, 'Venda de mercadoria adquirida ou recebida de terceiros, que não deva por ele transitar', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6106);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6109, 'Venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6109);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6110, 'Venda de mercadoria adquirida ou recebida de terceiros, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6110);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6111, 'Venda de produção do estabelecimento remetida anteriormente em consignação industrial', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6111);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6112, 'Venda de mercadoria adquirida ou recebida de terceiros remetida anteriormente em consignação industrial', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6112);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6113, 'Venda de produção do estabelecimento remetida anteriormente em consignação mercantil', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6113);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6114, 'Venda de mercadoria adquirida ou recebida de terceiros remetida anteriormente em consignação mercantil', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6114);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6115, 'Venda de mercadoria adquirida ou recebida de terceiros, recebida anteriormente em consignação mercantil', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6115);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6116, 'Venda de produção do estabelecimento originada de encomenda para entrega futura', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6116);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6117, 'Venda de mercadoria adquirida ou recebida de terceiros, originada de encomenda para entrega futura', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6117);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6118, 'Venda de produção do estabelecimento entregue ao destinatário por conta e ordem do adquirente originário, em venda à ordem', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6118);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6119, 'Venda de mercadoria de terceiros entregue ao destinatário por conta e ordem do adquirente originário, em venda à ordem', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6119);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6120, 'Venda de mercadoria adquirida ou recebida de terceiros entregue ao destinatário pelo vendedor remetente, em venda à ordem', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6120);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6122, 'Venda de produção do estabelecimento remetida para industrialização, por conta e ordem do adquirente, sem transitar pelo adquirente', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6122);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6123, 'Venda de mercadoria de terceiros remetida para industrialização, por conta e ordem do adquirente, sem transitar pelo adquirente', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6123);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6124, 'Industrialização efetuada para outra empresa', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6124);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6125, 'Industrialização efetuada para outra empresa quando a mercadoria recebida para o processo não transitar pelo estabelecimento adquirente', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6125);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6151, 'Transferência de produção do estabelecimento', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6151);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6153, 'Transferência de energia elétrica', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6153);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6155, 'Transferência de produção do estabelecimento, que não deva por ele transitar', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6155);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6156, 'Transferência de mercadoria adquirida ou recebida de terceiros, que não deva por ele transitar', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6156);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6201, 'Devolução de compra para industrialização ou produção rural', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6201);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6205, 'Anulação de valor relativo a aquisição de serviço de comunicação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6205);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6206, 'Anulação de valor relativo a aquisição de serviço de transporte', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6206);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6207, 'Anulação de valor relativo à compra de energia elétrica', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6207);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6208, 'Devolução de mercadoria recebida em transferência para industrialização ou produção rural', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6208);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6209, 'Devolução de mercadoria recebida em transferência para comercialização', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6209);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6210, 'Devolução de compra para utilização na prestação de serviço', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6210);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6251, 'Venda de energia elétrica para distribuição ou comercialização', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6251);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6252, 'Venda de energia elétrica para estabelecimento industrial', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6252);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6253, 'Venda de energia elétrica para estabelecimento comercial', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6253);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6254, 'Venda de energia elétrica para estabelecimento prestador de serviço de transporte', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6254);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6255, 'Venda de energia elétrica para estabelecimento prestador de serviço de comunicação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6255);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6256, 'Venda de energia elétrica para estabelecimento de produtor rural', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6256);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6257, 'Venda de energia elétrica para consumo por demanda contratada', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6257);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6258, 'Venda de energia elétrica a não contribuinte', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6258);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6301, 'Prestação de serviço de comunicação para execução de serviço da mesma natureza', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6301);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6302, 'Prestação de serviço de comunicação a estabelecimento industrial', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6302);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6303, 'Prestação de serviço de comunicação a estabelecimento comercial', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6303);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6304, 'Prestação de serviço de comunicação a estabelecimento de prestador de serviço de transporte', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6304);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6305, 'Prestação de serviço de comunicação a estabelecimento de geradora ou de distribuidora de energia elétrica', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6305);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6306, 'Prestação de serviço de comunicação a estabelecimento de produtor rural', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6306);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6307, 'Prestação de serviço de comunicação a não contribuinte', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6307);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6351, 'Prestação de serviço de transporte para execução de serviço da mesma natureza', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6351);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6352, 'Prestação de serviço de transporte a estabelecimento industrial', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6352);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6353, 'Prestação de serviço de transporte a estabelecimento comercial', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6353);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6354, 'Prestação de serviço de transporte a estabelecimento de prestador de serviço de comunicação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6354);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6355, 'Prestação de serviço de transporte a estabelecimento de geradora ou de distribuidora de energia elétrica', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6355);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6356, 'Prestação de serviço de transporte a estabelecimento de produtor rural', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6356);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6357, 'Prestação de serviço de transporte a não contribuinte', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6357);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6359, 'Prestação de serviço de transporte a contribuinte ou a não contribuinte quando a mercadoria transportada está dispensada de nota fiscal', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6359);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6360, 'Prestação de serviço de transporte a contribuinte substituto em relação ao serviço de transporte', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6360);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6401, 'Venda de produção do estabelecimento com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6401);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6402, 'Venda de produção do estabelecimento de produto sujeito ao regime de substituição tributária, entre contribuintes substitutos do mesmo produto', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6402);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6408, 'Transferência de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6408);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6409, 'Transferência de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6409);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6410, 'Devolução de compra para industrialização ou produção rural em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6410);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6412, 'Devolução de bem do ativo imobilizado, em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6412);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6413, 'Devolução de mercadoria destinada ao uso ou consumo, em operação com mercadoria sujeita ao regime de substituição tributária', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6413);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6414, 'Remessa de produção do estabelecimento para venda fora do estabelecimento com produto sujeito ao regime de substituição tributária', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6414);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6415, 'Remessa de mercadoria de terceiros para venda fora do estabelecimento, com mercadoria sujeita ao regime de substituição tributária', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6415);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6451, 'Remessa de animal e de insumo para estabelecimento produtor', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6451);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6501, 'Remessa de produção do estabelecimento, com fim específico de exportação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6501);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6502, 'Remessa de mercadoria adquirida ou recebida de terceiros, com fim específico de exportação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6502);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6503, 'Devolução de mercadoria recebida com fim específico de exportação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6503);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6504, 'Remessa de mercadorias para formação de lote de exportação, de produtos industrializados ou produzidos pelo próprio estabelecimento', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6504);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6505, 'Remessa de mercadorias, adquiridas ou recebidas de terceiros, para formação de lote de exportação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6505);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6551, 'Venda de bem do ativo imobilizado', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6551);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6552, 'Transferência de bem do ativo imobilizado', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6552);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6553, 'Devolução de compra de bem para o ativo imobilizado', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6553);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6554, 'Remessa de bem do ativo imobilizado para uso fora do estabelecimento', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6554);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6555, 'Devolução de bem do ativo imobilizado de terceiro, recebido para uso no estabelecimento', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6555);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6556, 'Devolução de compra de material de uso ou consumo', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6556);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6557, 'Transferência de material de uso ou consumo', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6557);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6603, 'Ressarcimento de ICMS retido por substituição tributária', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6603);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6651, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado à industrialização subsequente', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6651);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6652, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado à comercialização', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6652);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6653, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado a consumidor ou usuário final', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6653);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6654, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado à industrialização subsequente', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6654);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6655, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado à comercialização', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6655);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6656, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a consumidor ou usuário final', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6656);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6657, 'Remessa de combustível ou lubrificante adquirido ou recebido de terceiros para venda fora do estabelecimento', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6657);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6658, 'Transferência de combustível ou lubrificante de produção do estabelecimento', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6658);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6659, 'Transferência de combustível ou lubrificante adquirido ou recebido de terceiro', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6659);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6660, 'Devolução de compra de combustível ou lubrificante adquirido para industrialização subsequente', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6660);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6661, 'Devolução de compra de combustível ou lubrificante adquirido para comercialização', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6661);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6662, 'Devolução de compra de combustível ou lubrificante adquirido por consumidor ou usuário final', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6662);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6663, 'Remessa para armazenagem de combustível ou lubrificante', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6663);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6664, 'Retorno de combustível ou lubrificante recebido para armazenagem', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6664);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6665, 'Retorno simbólico de combustível ou lubrificante recebido para armazenagem', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6665);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6666, 'Remessa, por conta e ordem de terceiros, de combustível ou lubrificante recebido para armazenagem', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6666);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6667, 'Venda de combustível ou lubrificante a consumidor ou usuário final estabelecido em outra unidade da Federação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6667);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6901, 'Remessa para industrialização por encomenda', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6901);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6902, 'Retorno de mercadoria utilizada na industrialização por encomenda', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6902);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6903, 'Retorno de mercadoria recebida para industrialização e não aplicada no referido processo', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6903);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6904, 'Remessa para venda fora do estabelecimento', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6904);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6905, 'Remessa para depósito fechado ou armazém geral', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6905);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6906, 'Retorno de mercadoria depositada em depósito fechado ou armazém geral', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6906);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6907, 'Retorno simbólico de mercadoria depositada em depósito fechado ou armazém geral', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6907);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6908, 'Remessa de bem por conta de contrato de comodato', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6908);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6909, 'Retorno de bem recebido por conta de contrato de comodato', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6909);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6911, 'Remessa de amostra grátis', 'S', 'E', 'S', 'N', 'S', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6911);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6912, 'Remessa de mercadoria ou bem para demonstração', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6912);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6913, 'Retorno de mercadoria ou bem recebido para demonstração', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6913);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6914, 'Remessa de mercadoria ou bem para exposição ou feira', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6914);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6917, 'Remessa de mercadoria em consignação mercantil ou industrial', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6917);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6918, 'Devolução de mercadoria recebida em consignação mercantil ou industrial', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6918);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6919, 'Devolução simbólica de mercadoria vendida ou utilizada em processo industrial, recebida anteriormente em consignação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6919);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6920, 'Remessa de vasilhame ou sacaria', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6920);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6921, 'Devolução de vasilhame ou sacaria', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6921);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6922, 'Lançamento efetuado a título de simples faturamento decorrente de venda para entrega futura', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6922);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6923, 'Remessa de mercadoria por conta e ordem de terceiros, em venda à ordem', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6923);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6924, 'Remessa para industrialização por conta e ordem do adquirente da mercadoria, quando esta não transitar pelo estabelecimento do adquirente', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6924);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6925, 'Retorno de mercadoria recebida para industrialização por conta e ordem do adquirente, quando aquela não transitar pelo adquirente', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6925);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6931, 'Lançamento de retenção do imposto atribuída ao remetente pelo serviço de transporte de transportador autônomo ou não inscrito na UF', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6931);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6932, 'Prestação de serviço de transporte iniciada em unidade da Federação diversa daquela onde inscrito o prestador', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6932);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6933, 'Prestação de serviço tributado pelo ISSQN', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6933);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 6934, 'Remessa simbólica de mercadoria depositada em armazém geral ou depósito fechado', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 6934);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7101, 'Venda de produção do estabelecimento', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7101);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7102, 'Venda de mercadoria adquirida ou recebida de terceiros', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7102);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7105, 'Venda de produção do estabelecimento que não deva por ele transitar', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7105);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7106, 'Venda de mercadoria adquirida ou recebida de terceiros, que não deva por ele transitar', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7106);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7127, 'Venda de produção do estabelecimento sob o regime de drawback', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7127);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7201, 'Devolução de compra para industrialização ou produção rural', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7201);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7202, 'Devolução de compra para comercialização', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7202);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7205, 'Anulação de valor relativo a aquisição de serviço de comunicação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7205);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7206, 'Anulação de valor relativo a aquisição de serviço de transporte', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7206);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7207, 'Anulação de valor relativo à compra de energia elétrica', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7207);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7210, 'Devolução de compra para utilização na prestação de serviço', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7210);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7251, 'Venda de energia elétrica para distribuição ou comercialização', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7251);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7301, 'Prestação de serviço de comunicação para execução de serviço da mesma natureza', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7301);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7358, 'Prestação de serviço de transporte', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7358);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7501, 'Remessa de produção do estabelecimento, com fim específico de exportação', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7501);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7551, 'Venda de bem do ativo imobilizado', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7551);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7553, 'Devolução de compra de bem para o ativo imobilizado', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7553);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7556, 'Devolução de compra de material de uso ou consumo', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7556);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7651, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado à industrialização subsequente', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7651);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7654, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado à industrialização subsequente', 'S', 'E', 'S', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7654);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7930, 'Lançamento efetuado a título de devolução de bem cuja entrada tenha ocorrido sob amparo de regime especial aduaneiro de admissão temporária', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7930);
INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS)
 SELECT 7949, 'Outra saída de mercadoria ou prestação de serviço não especificado', 'S', 'E', 'N', 'N', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM CFOP WHERE CODIGO = 7949);
