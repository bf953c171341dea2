#include "app/mainwindow/CardsInicio.h"

#include "platform/db/Consulta.h"

namespace {
struct TCard {
    const char* painel;
    const char* item;
    unsigned cor;
    char16_t glifo;
};
constexpr TCard Cards[] = {
    {"pnl_os", "MnServicos", 0xFD7E14, 0xF7D9},
    {"pnl_vendas", "MnListadeVendas", 0x198754, 0xF290},
    {"pnl_ticket", "NovoDashboard1", 0x9553DB, 0xF201},
    {"pnl_contatos", "MnContatos", 0x795548, 0xF0C0},
    {"pnl_produtos", "MnProdutos", 0xD39E00, 0xF468},
    {"pnl_pdv", "MnPDV", 0x4682B4, 0xF788},
    {"pnl_orcamento", "MnOrcamento", 0x0D6EFD, 0xF56C},
    {"pnl_contas_pagar", "MnContasPagar", 0xDC3545, 0xE097},
    {"pnl_contas_receber", "MnContasReceber", 0x12827D, 0xE098},
    {"pnl_nfse", "MnNFSeEmitidas", 0x0BACCE, 0xF1AD},
    {"pnl_nfe", "MnNFe", 0x6610F2, 0xF570},
    {"pnl_nfce", "MnNFCe", 0xE83E8C, 0xF543},
};

const TCard* AcharCard(const QString& painel) {
    for (const TCard& c : Cards)
        if (painel.compare(QLatin1String(c.painel), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QDate InicioDoMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }
QDate FimDoMes(const QDate& d) { return InicioDoMes(d).addMonths(1).addDays(-1); }

int Inteiro(TConsulta& q, int i) { return q.Campo(i).EhNulo() ? 0 : q.Campo(i).ComoInteiro(); }
Decimal Valor(TConsulta& q, int i) { return q.Campo(i).EhNulo() ? Decimal() : q.Campo(i).ComoDecimal(); }

// Opens an aggregate over the company and the month (EMP, DI, DF, HOJE).
void AbrirDoMes(TConsulta& q, int empresa, const QDate& hoje) {
    q.Param(QStringLiteral("EMP")) = empresa;
    q.Param(QStringLiteral("DI")) = InicioDoMes(hoje);
    q.Param(QStringLiteral("DF")) = FimDoMes(hoje);
    q.Abrir();
}

// Today / this month / before today of the open amount of a payables or receivables table.
void SomasDeContas(TConexao& c, const QString& tabela, const QString& filtro, int empresa, const QDate& hoje,
                   Decimal& noDia, Decimal& noMes, Decimal& vencidos) {
    // `tabela` and `filtro` come from the code only.
    TConsulta q(c, QStringLiteral("SELECT "
                                  "SUM(CASE WHEN DTVENCIMENTO = :HOJE THEN COALESCE(VL_RESTANTE, VALOR) ELSE 0 END), "
                                  "SUM(CASE WHEN DTVENCIMENTO BETWEEN :DI AND :DF THEN COALESCE(VL_RESTANTE, VALOR) ELSE 0 END), "
                                  "SUM(CASE WHEN DTVENCIMENTO < :HOJE THEN COALESCE(VL_RESTANTE, VALOR) ELSE 0 END) "
                                  "FROM ") +
                       tabela + QStringLiteral(" WHERE FKEMPRESA = :EMP AND ") + filtro);
    q.Param(QStringLiteral("HOJE")) = hoje;
    AbrirDoMes(q, empresa, hoje);
    noDia = Valor(q, 0);
    noMes = Valor(q, 1);
    vencidos = Valor(q, 2);
}
}  // namespace

TContadoresInicio LerContadoresInicio(TConexao& c, int empresa, const QDate& hoje) {
    TContadoresInicio r;
    {
        TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN ATIVO = 'S' THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN ATIVO = 'N' THEN 1 ELSE 0 END) FROM PESSOA"));
        q.Abrir();
        r.PessoasAtivas = Inteiro(q, 0);
        r.PessoasInativas = Inteiro(q, 1);
    }
    {
        TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN ATIVO = 'S' THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN ATIVO = 'N' THEN 1 ELSE 0 END) FROM PRODUTO WHERE EMPRESA = :EMP"));
        q.Param(QStringLiteral("EMP")) = empresa;
        q.Abrir();
        r.ProdutosAtivos = Inteiro(q, 0);
        r.ProdutosInativos = Inteiro(q, 1);
    }
    {
        TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN SITUACAO = 'A' THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN SITUACAO = 'F' THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN SITUACAO = 'A' AND DATA + COALESCE(VALIDADE, 0) < :HOJE THEN 1 ELSE 0 END) "
                                      "FROM ORCAMENTO WHERE FKEMPRESA = :EMP"));
        q.Param(QStringLiteral("EMP")) = empresa;
        q.Param(QStringLiteral("HOJE")) = hoje;
        q.Abrir();
        r.OrcamentosAbertos = Inteiro(q, 0);
        r.OrcamentosFechados = Inteiro(q, 1);
        r.OrcamentosVencidos = Inteiro(q, 2);
    }
    SomasDeContas(c, QStringLiteral("CPAGAR"), QStringLiteral("SITUACAO = 'A'"), empresa, hoje, r.PagarHoje, r.PagarMes,
                  r.PagarVencidos);
    SomasDeContas(c, QStringLiteral("CRECEBER"), QStringLiteral("SITUACAO <> '' AND SITUACAO <> 'T'"), empresa, hoje,
                  r.ReceberHoje, r.ReceberMes, r.ReceberVencidos);
    return r;
}

Decimal TTicketMedio::TicketMes() const { return QtdMes == 0 ? Decimal() : VlMes.Dividido(Decimal::DeInteiro(QtdMes), 2); }
Decimal TTicketMedio::TicketAnt() const { return QtdAnt == 0 ? Decimal() : VlAnt.Dividido(Decimal::DeInteiro(QtdAnt), 2); }

TTicketMedio LerTicketMedio(TConexao& c, int empresa, const QDate& hoje) {
    TConsulta q(c, QStringLiteral("SELECT "
                                  "SUM(CASE WHEN DATA_SAIDA >= :DI THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN DATA_SAIDA >= :DI THEN TOTAL ELSE 0 END), "
                                  "SUM(CASE WHEN DATA_SAIDA < :DI THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN DATA_SAIDA < :DI THEN TOTAL ELSE 0 END) "
                                  "FROM VENDAS_MASTER WHERE FKEMPRESA = :EMP AND SITUACAO = 'F' "
                                  "AND DATA_SAIDA BETWEEN :DIANT AND :DF"));
    q.Param(QStringLiteral("DIANT")) = InicioDoMes(hoje).addMonths(-1);
    AbrirDoMes(q, empresa, hoje);
    TTicketMedio t;
    t.QtdMes = Inteiro(q, 0);
    t.VlMes = Valor(q, 1);
    t.QtdAnt = Inteiro(q, 2);
    t.VlAnt = Valor(q, 3);
    return t;
}

TCardOS LerCardOS(TConexao& c, int empresa, const QDate& hoje) {
    const QString aberta = QStringLiteral("(SITUACAO IS NULL OR SITUACAO IN ('', ' ', 'A', 'O'))");
    TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN ") + aberta + QStringLiteral(" THEN 1 ELSE 0 END), "
                   "SUM(CASE WHEN SITUACAO = 'F' THEN 1 ELSE 0 END), "
                   "SUM(CASE WHEN SITUACAO = 'I' THEN 1 ELSE 0 END), "
                   "SUM(CASE WHEN SITUACAO = 'I' THEN TOTAL_GERAL ELSE 0 END), "
                   "SUM(CASE WHEN ") + aberta + QStringLiteral(" THEN TOTAL_GERAL ELSE 0 END) "
                   "FROM OS_MASTER WHERE FK_EMPRESA = :EMP AND DATA_EMISSAO BETWEEN :DI AND :DF"));
    AbrirDoMes(q, empresa, hoje);
    TCardOS r;
    r.Abertas = Inteiro(q, 0);
    r.Concluidas = Inteiro(q, 1);
    r.Faturadas = Inteiro(q, 2);
    r.VlFaturado = Valor(q, 3);
    r.VlAberto = Valor(q, 4);
    return r;
}

QString TextoContagemCard(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

QString TextoValorCard(const Decimal& v) { return v.ComEscala(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')); }

QString DicaDoCard(const QList<QPair<int, QString>>& partes) {
    QStringList ditas;
    for (const auto& p : partes)
        if (p.first > 0) ditas << QString::number(p.first) + QLatin1Char(' ') + p.second;
    return ditas.isEmpty() ? QStringLiteral("Nada pendente no mês") : ditas.join(QStringLiteral(" · "));
}

bool IdentidadeDoCard(const QString& painel, QString& glifo, unsigned& cor) {
    const TCard* c = AcharCard(painel);
    glifo = c ? QString(QChar(c->glifo)) : QString();
    cor = c ? c->cor : 0x6C757D;
    return c != nullptr;
}

QString ItemDoCard(const QString& painel) {
    const TCard* c = AcharCard(painel);
    return c ? QString::fromLatin1(c->item) : QString();
}

TCardVendas LerCardVendas(TConexao& c, int empresa, const QDate& hoje) {
    TCardVendas r;
    {
        TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN SITUACAO = 'F' THEN TOTAL ELSE 0 END), "
                                      "SUM(CASE WHEN SITUACAO = 'F' THEN DESCONTO ELSE 0 END), "
                                      "SUM(CASE WHEN SITUACAO = 'C' THEN 1 ELSE 0 END) "
                                      "FROM VENDAS_MASTER WHERE FKEMPRESA = :EMP AND SITUACAO IN ('F', 'C') "
                                      "AND DATA_SAIDA BETWEEN :DI AND :DF"));
        AbrirDoMes(q, empresa, hoje);
        r.Total = Valor(q, 0);
        r.Desconto = Valor(q, 1);
        r.Canceladas = Inteiro(q, 2);
    }
    // EXISTS counts a sale once even with both an NFC-e and an NF-e.
    TConsulta q(c, QStringLiteral("SELECT SUM(V.TOTAL) FROM VENDAS_MASTER V "
                                  "WHERE V.FKEMPRESA = :EMP AND V.SITUACAO = 'F' AND V.DATA_SAIDA BETWEEN :DI AND :DF AND ("
                                  "EXISTS (SELECT 1 FROM NFCE_MASTER N WHERE N.FK_VENDA = V.CODIGO AND N.SITUACAO = 'T' "
                                  "AND N.DATA_EMISSAO >= :DI) OR "
                                  "EXISTS (SELECT 1 FROM NFE_MASTER E WHERE E.FKVENDA = V.CODIGO AND E.SITUACAO = '2' "
                                  "AND E.DATA_EMISSAO >= :DI))"));
    AbrirDoMes(q, empresa, hoje);
    r.Fiscal = Valor(q, 0);
    return r;
}

namespace {
// `tabela`, `valor` and the situation tests come from the code only.
TCardDocumentos LerDocumentos(TConexao& c, const QString& tabela, const QString& filtro, const QString& valor,
                              const QString& aut, const QString& cont, const QString& pend, const QString& rej, int empresa,
                              const QDate& hoje, bool comIss = false) {
    auto conta = [](const QString& teste) { return QStringLiteral("SUM(CASE WHEN ") + teste + QStringLiteral(" THEN 1 ELSE 0 END)"); };
    TConsulta q(c, QStringLiteral("SELECT ") + conta(aut) + QStringLiteral(", SUM(CASE WHEN ") + aut + QStringLiteral(" THEN ") +
                       valor + QStringLiteral(" ELSE 0 END), ") + conta(cont) + QStringLiteral(", ") + conta(pend) +
                       QStringLiteral(", ") + conta(rej) + QStringLiteral(", ") +
                       (comIss ? QStringLiteral("SUM(CASE WHEN ") + aut + QStringLiteral(" THEN VALOR_ISS ELSE 0 END)")
                               : QStringLiteral("0")) +
                       QStringLiteral(" FROM ") + tabela +
                       QStringLiteral(" WHERE FKEMPRESA = :EMP AND DATA_EMISSAO BETWEEN :DI AND :DF") + filtro);
    AbrirDoMes(q, empresa, hoje);
    TCardDocumentos r;
    r.Autorizadas = Inteiro(q, 0);
    r.Valor = Valor(q, 1);
    r.Contingencia = Inteiro(q, 2);
    r.Pendentes = Inteiro(q, 3);
    r.Rejeitadas = Inteiro(q, 4);
    if (comIss) r.Iss = Valor(q, 5);
    return r;
}
}  // namespace

TCardDocumentos LerCardNFCe(TConexao& c, int empresa, const QDate& hoje) {
    return LerDocumentos(c, QStringLiteral("NFCE_MASTER"), QStringLiteral(" AND MODELO = '65'"), QStringLiteral("TOTAL"),
                         QStringLiteral("SITUACAO = 'T'"), QStringLiteral("SITUACAO = 'O'"), QStringLiteral("SITUACAO = 'G'"),
                         QStringLiteral("SITUACAO = 'R'"), empresa, hoje);
}

TCardDocumentos LerCardNFe(TConexao& c, int empresa, const QDate& hoje) {
    return LerDocumentos(c, QStringLiteral("NFE_MASTER"), {}, QStringLiteral("TOTAL"), QStringLiteral("SITUACAO = '2'"),
                         QStringLiteral("SITUACAO = '7'"), QStringLiteral("SITUACAO = '1'"), QStringLiteral("SITUACAO IN ('4', '6')"),
                         empresa, hoje);
}

TCardDocumentos LerCardNFSe(TConexao& c, int empresa, const QDate& hoje) {
    return LerDocumentos(c, QStringLiteral("NFSE_MASTER"), {}, QStringLiteral("VALOR_SERVICOS"), QStringLiteral("SITUACAO = '2'"),
                         QStringLiteral("1 = 0"), QStringLiteral("(SITUACAO IS NULL OR SITUACAO IN ('', ' ', '1'))"),
                         QStringLiteral("SITUACAO = '4'"), empresa, hoje, true);
}
