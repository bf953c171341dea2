#pragma once
// The selection conditions the audit counts, lists and corrects by: one text
// each, so a correction repeats exactly what the list showed.
namespace CondicoesAuditoriaDRE {
// Cash entries of refunds booked on expense accounts. Each statement writes
// the company condition itself ("c.EMPRESA = :EMP AND %1"), so the engine
// sees it beside the cash book's company index.
inline constexpr const char* DevolucoesEmDespesa =
    "UPPER(c.HISTORICO) STARTING WITH 'DEVOLUCAO' AND EXISTS (SELECT 1 FROM PLANO pl "
    "WHERE pl.CODIGO = c.FKPLANO AND pl.GRUPO_DRE IN ('DOP', 'DFI', 'DED'))";
// The company's titles with no account, neither their own nor a payment's.
inline constexpr const char* TitulosSemConta =
    "t.FKEMPRESA = :EMP AND COALESCE(t.FK_PLANO, 0) = 0 AND NOT EXISTS (SELECT 1 FROM CPPAGAMENTO pg "
    "WHERE pg.FKPAGAR = t.CODIGO AND pg.FKPLANO > 0)";
// A finished sale with nothing behind it: no item, no valid NFC-e, no
// authorised NF-e, no receivable, no payment.
inline constexpr const char* VendaVazia =
    "v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND COALESCE(v.TOTAL, 0) <= 0 "
    "AND NOT EXISTS (SELECT 1 FROM VENDAS_DETALHE d WHERE d.FKVENDA = v.CODIGO) "
    "AND NOT EXISTS (SELECT 1 FROM NFCE_MASTER n WHERE n.FK_VENDA = v.CODIGO AND COALESCE(n.SITUACAO, '') <> 'C') "
    "AND NOT EXISTS (SELECT 1 FROM NFE_MASTER m WHERE m.FKVENDA = v.CODIGO AND m.SITUACAO = '2') "
    "AND NOT EXISTS (SELECT 1 FROM CRECEBER r WHERE r.FK_VENDA = v.CODIGO) "
    "AND NOT EXISTS (SELECT 1 FROM VENDAS_FPG f WHERE f.VENDAS_MASTER = v.CODIGO)";

}  // namespace CondicoesAuditoriaDRE
