// The NF-e of return: an open draft (situation '1', finality return) built
// straight in the NF-e tables from the source document, every value in
// proportion to the quantity returned, referring to the source's key; and
// the clean-up of a number or a draft when a return fails or is cancelled.
#include "checkout/DevolucaoCompraNFe.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/DmNFe.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "catalog/SerieProduto.h"
#include "sales/devolucao/DevolucaoController.h"
#include "sales/devolucao/PassosDevolucao.h"

#include <QRandomGenerator>

using namespace PassosDevolucao;

namespace {
const QString kDevolucao = QStringLiteral("Devolucao");
QString N(int n) { return QString::number(n); }

void Executar(TDados& d, const QString& sql, const std::function<void(TConsulta&)>& params) {
    TConsulta q(d.Conexao, sql);
    params(q);
    q.Executar();
}

// A column of the source item; one the source table lacks counts as 0 or empty.
Decimal ValorDe(const TConsulta& q, const char* coluna) {
    const int i = q.IndiceDoCampo(QLatin1String(coluna));
    return i < 0 ? Decimal(0, 2) : Dec(q.Campo(i));
}
QString TextoDe(const TConsulta& q, const char* coluna) {
    const int i = q.IndiceDoCampo(QLatin1String(coluna));
    return i < 0 ? QString() : Txt(q.Campo(i));
}

// The sale's authorised document the return refers to: its NF-e, else its newest NFC-e.
struct TDocumentoOrigem {
    int codigo = 0;
    QString chave;
    bool nfce = false;
};

TDocumentoOrigem DocumentoDaVenda(TDados& d, int venda) {
    TDocumentoOrigem doc;
    TConsulta n(d.Conexao, QStringLiteral("SELECT N.CODIGO, TRIM(N.CHAVE) FROM VENDAS_MASTER V JOIN NFE_MASTER N ON N.CODIGO = "
                                          "V.FK_NFE WHERE V.CODIGO = :V AND N.SITUACAO = '2' AND CHAR_LENGTH(TRIM(N.CHAVE)) = 44"));
    n.Param(QStringLiteral("V")).ComoInteiro(venda);
    n.Abrir();
    if (!n.Vazia()) return {Int(n.Campo(0)), Txt(n.Campo(1)), false};
    TConsulta c(d.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO, TRIM(CHAVE) FROM NFCE_MASTER WHERE FK_VENDA = :V AND SITUACAO = "
                                          "'T' AND CHAR_LENGTH(TRIM(CHAVE)) = 44 ORDER BY CODIGO DESC"));
    c.Param(QStringLiteral("V")).ComoInteiro(venda);
    c.Abrir();
    if (!c.Vazia()) return {Int(c.Campo(0)), Txt(c.Campo(1)), true};
    return doc;
}

bool MesmoEstado(TDados& d, const QString& ufPessoa) {
    TConsulta e(d.Conexao, QStringLiteral("SELECT UF FROM EMPRESA WHERE CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    e.Abrir();
    const QString ufEmpresa = e.Vazia() ? QString() : Txt(e.Campo(0));
    return ufPessoa.isEmpty() || ufPessoa.compare(ufEmpresa, Qt::CaseInsensitive) == 0;
}

// One NF-e line of a sale return, as it is inserted.
struct TLinhaDevolvidaNFe {
    int produto = 0, item = 0, grade = 0, lote = 0, itemRef = 0;
    QString codBarra, ncm, cfop, cst, csosn, unidade, cstPis, cstCofins, cstIpi, cest, info, chaveRef, serie;
    Decimal qtd, preco, total, desconto, outros, frete, seguro, baseIcms, aliqIcms, valorIcms, baseSt, valorSt, vbcStRet,
        vicmsStRet, vicmsSubstituto, pstRet, basePis, aliqPis, valorPis, baseCof, aliqCof, valorCof, baseIpi, aliqIpi,
        valorIpi, vfcp;
};

void InserirLinha(TDados& d, int nfe, const TLinhaDevolvidaNFe& l) {
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, ITEM, COD_BARRA, NCM, CFOP, CST, CSOSN, UNIDADE, QTD, PRECO, TOTAL, "
        "DESCONTO, OUTROS, FRETE, SEGURO, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS, BASE_ICMS_ST, VALOR_ICMS_ST, VBCSTRET, VICMSSTRET, "
        "CST_PIS, BASE_PIS_ICMS, ALIQ_PIS_ICMS, VALOR_PIS_ICMS, CST_COFINS, BASE_COFINS_ICMS, ALIQ_COFINS_ICMS, VALOR_COFINS_ICMS, "
        "BASE_IPI, ALIQ_IPI, VALOR_IPI, CST_IPI, VFCP, CEST, EVENDA, GERA_ES, FK_GRADE, FK_LOTE, INFO_ADICIONAIS, CHAVE_REF, "
        "ITEM_REF, PDEVOL, VIPIDEVOL, PST_RET, VICMS_SUBSTITUTO, NUMERO_SERIE, DESCRICAO) SELECT :CODIGO, :FKNFE, :PRODUTO, :ITEM, "
        ":COD_BARRA, :NCM, :CFOP, :CST, :CSOSN, :UNIDADE, :QTD, :PRECO, :TOTAL, :DESCONTO, :OUTROS, :FRETE, :SEGURO, :BASE_ICMS, "
        ":ALIQ_ICMS, :VALOR_ICMS, :BASE_ST, :VALOR_ST, :VBCSTRET, :VICMSSTRET, :CST_PIS, :BASE_PIS, :ALIQ_PIS, :VALOR_PIS, "
        ":CST_COFINS, :BASE_COF, :ALIQ_COF, :VALOR_COF, :BASE_IPI, :ALIQ_IPI, :VALOR_IPI, :CST_IPI, :VFCP, :CEST, 'S', 'N', "
        ":GRADE, :LOTE, :INFO, :CHAVE_REF, :ITEM_REF, 0, 0, :PST_RET, :VICMS_SUBSTITUTO, :SERIE, P.DESCRICAO FROM RDB$DATABASE "
        "LEFT JOIN PRODUTO P ON P.CODIGO = :PRODUTO2"));
    q.Param(QStringLiteral("CODIGO")).ComoInteiro(d.CodigoNFe(QStringLiteral("NFE_DETALHE")));
    q.Param(QStringLiteral("FKNFE")).ComoInteiro(nfe);
    q.Param(QStringLiteral("PRODUTO")).ComoInteiro(l.produto);
    q.Param(QStringLiteral("PRODUTO2")).ComoInteiro(l.produto);
    q.Param(QStringLiteral("ITEM")).ComoInteiro(l.item);
    q.Param(QStringLiteral("GRADE")).ComoInteiro(l.grade);
    if (l.lote > 0) q.Param(QStringLiteral("LOTE")).ComoInteiro(l.lote);
    else q.Param(QStringLiteral("LOTE")).Nulo();
    q.Param(QStringLiteral("ITEM_REF")).ComoInteiro(l.itemRef);
    const std::pair<const char*, const QString*> textos[] = {
        {"COD_BARRA", &l.codBarra}, {"NCM", &l.ncm},       {"CFOP", &l.cfop},       {"CST", &l.cst},
        {"CSOSN", &l.csosn},        {"UNIDADE", &l.unidade}, {"CST_PIS", &l.cstPis}, {"CST_COFINS", &l.cstCofins},
        {"CST_IPI", &l.cstIpi},     {"CEST", &l.cest},     {"INFO", &l.info},       {"CHAVE_REF", &l.chaveRef},
        {"SERIE", &l.serie}};
    for (const auto& [nome, v] : textos) q.Param(QLatin1String(nome)).ComoTexto(*v);
    const std::pair<const char*, const Decimal*> valores[] = {
        {"QTD", &l.qtd},           {"PRECO", &l.preco},       {"TOTAL", &l.total},         {"DESCONTO", &l.desconto},
        {"OUTROS", &l.outros},     {"FRETE", &l.frete},       {"SEGURO", &l.seguro},       {"BASE_ICMS", &l.baseIcms},
        {"ALIQ_ICMS", &l.aliqIcms}, {"VALOR_ICMS", &l.valorIcms}, {"BASE_ST", &l.baseSt},   {"VALOR_ST", &l.valorSt},
        {"VBCSTRET", &l.vbcStRet}, {"VICMSSTRET", &l.vicmsStRet}, {"BASE_PIS", &l.basePis}, {"ALIQ_PIS", &l.aliqPis},
        {"VALOR_PIS", &l.valorPis}, {"BASE_COF", &l.baseCof},   {"ALIQ_COF", &l.aliqCof},    {"VALOR_COF", &l.valorCof},
        {"BASE_IPI", &l.baseIpi},  {"ALIQ_IPI", &l.aliqIpi},   {"VALOR_IPI", &l.valorIpi},  {"VFCP", &l.vfcp},
        {"PST_RET", &l.pstRet},    {"VICMS_SUBSTITUTO", &l.vicmsSubstituto}};
    for (const auto& [nome, v] : valores) q.Param(QLatin1String(nome)).ComoDecimal(*v);
    q.Executar();
}
}  // namespace

// ---------------------------------------------------------------- CFOP

QString TDevolucaoController::CFOPDevolucaoVenda(const QString& cfopVenda, bool mesmoEstado, int produto) {
    const QString prefixo = mesmoEstado ? QStringLiteral("1") : QStringLiteral("2");
    TConsulta p(m_dados.Conexao, QStringLiteral("SELECT CFOP_DEVOLUCAO FROM PRODUTO WHERE CODIGO = :P"));
    p.Param(QStringLiteral("P")).ComoInteiro(produto);
    p.Abrir();
    const QString proprio = p.Vazia() ? QString() : Txt(p.Campo(0));
    if (proprio.size() == 4) {
        const QChar primeiro = proprio.at(0);
        if (primeiro == QLatin1Char('1') || primeiro == QLatin1Char('2')) return prefixo + proprio.mid(1);
        // An exit code (5, 6, 7) cannot document goods coming back in: the
        // table's mapping applies instead.
        if (primeiro == QLatin1Char('5') || primeiro == QLatin1Char('6') || primeiro == QLatin1Char('7'))
            LogAviso(kDevolucao, QStringLiteral("CFOP de devolucao do produto ignorado"),
                     QStringLiteral("produto %1: %2 e CFOP de saida").arg(produto).arg(proprio));
        else
            return proprio;
    }
    static const std::pair<const char*, const char*> kMapa[] = {
        {"101", "201"}, {"401", "410"}, {"402", "410"}, {"403", "411"}, {"405", "411"}, {"655", "660"},
        {"656", "660"}, {"910", "949"}, {"911", "949"}, {"933", "949"}, {"949", "949"}};
    const QString fim = cfopVenda.trimmed().right(3);
    QString retorno = QStringLiteral("202");
    for (const auto& [venda, devolucao] : kMapa)
        if (fim == QLatin1String(venda)) retorno = QLatin1String(devolucao);
    return prefixo + retorno;
}

// ---------------------------------------------------------------- header

int TDevolucaoController::CriarNFeDevolucao(int empresa, int pessoa, int vendedor, const QString& movimento,
                                            const QString& observacao, const QString& chave, int& numero, QString& serie) {
    // A write redone after a reconnection comes back with the number its first
    // attempt took: that attempt's note went with its rollback, so the number
    // is used again instead of leaving a gap in the series.
    const int tomado = numero;
    const QString serieTomada = serie;
    int inicial = 0;
    {
        TConsulta e(m_dados.Conexao, QStringLiteral("SELECT NFE_SERIE, N_INICIAL_NFE FROM EMPRESA WHERE CODIGO = :E"));
        e.Param(QStringLiteral("E")).ComoInteiro(EmpresaAtual(empresa));
        e.Abrir();
        if (!e.Vazia()) {
            serie = Txt(e.Campo(0));
            inicial = Int(e.Campo(1));
        }
    }
    if (serie.isEmpty()) serie = QStringLiteral("1");
    if (tomado > 0 && serieTomada == serie && !NumeroComNota(empresa, serie, tomado)) numero = tomado;
    else numero = TNumeracaoFiscal(m_dados.Conexao).ProximoNumeroFiscal(QStringLiteral("55"), empresa, serie, inicial, false);
    int cnf = 0;
    do cnf = int(QRandomGenerator::global()->bounded(10000000, 100000000));
    while (cnf == numero);
    const int codigo = int(m_dados.CodigoNFe(QStringLiteral("NFE_MASTER")));
    const QDateTime agora = Relogio::Agora();
    const QString ref = chave.trimmed();
    Executar(m_dados, QStringLiteral(
                 "INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, CNF, DATA_EMISSAO, DATA_SAIDA, HORA_EMISSAO, HORA_SAIDA, "
                 "ID_EMITENTE, ID_CLIENTE, FK_USUARIO, FK_VENDEDOR, FKEMPRESA, FINALIDADE, MOVIMENTO, CFOP, CONSUMIDOR_FINAL, "
                 "TIPO_FRETE, SITUACAO, GERA_ES, SUBTOTAL, DESCONTO, TOTAL, FRETE, SEGURO, DESPESAS, OUTROS, OBSCONTRIBUINTE, "
                 "CHAVE_NFE_REFERENCIADA, BASEICMS, TOTALICMS, BASE_ICMS_ST, VALOR_ICMS_ST, BASE_IPI, TOTAL_IPI, BASEICMSPIS, "
                 "TOTALICMSPIS, BASEICMSCOF, TOTALICMSCOFINS, VIPIDEVOL) VALUES (:C, :N, :S, '55', :CNF, :DATA, :DATA2, :HORA, "
                 ":HORA2, :E, :P, :U, :V, :E2, '3', :M, 0, 'N', '5', '1', 'N', 0, 0, 0, 0, 0, 0, 0, :OBS, :REF, 0, 0, 0, 0, 0, 0, "
                 "0, 0, 0, 0, 0)"),
             [&](TConsulta& u) {
                 u.Param(QStringLiteral("C")).ComoInteiro(codigo);
                 u.Param(QStringLiteral("N")).ComoInteiro(numero);
                 u.Param(QStringLiteral("S")).ComoTexto(serie);
                 u.Param(QStringLiteral("CNF")).ComoTexto(QStringLiteral("%1").arg(cnf, 8, 10, QLatin1Char('0')));
                 u.Param(QStringLiteral("DATA")).ComoData(agora.date());
                 u.Param(QStringLiteral("DATA2")).ComoData(agora.date());
                 u.Param(QStringLiteral("HORA")) = agora.time();
                 u.Param(QStringLiteral("HORA2")) = agora.time();
                 u.Param(QStringLiteral("E")).ComoInteiro(empresa);
                 u.Param(QStringLiteral("E2")).ComoInteiro(empresa);
                 u.Param(QStringLiteral("P")).ComoInteiro(pessoa);
                 u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
                 u.Param(QStringLiteral("V")).ComoInteiro(vendedor < 1 ? 1 : vendedor);
                 u.Param(QStringLiteral("M")).ComoTexto(movimento);
                 u.Param(QStringLiteral("OBS")).ComoTexto(observacao.left(2000));
                 if (ref.size() == 44) u.Param(QStringLiteral("REF")).ComoTexto(ref);
                 else u.Param(QStringLiteral("REF")).Nulo();
             });
    return codigo;
}

bool TDevolucaoController::NumeroComNota(int empresa, const QString& serie, int numero) {
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT 1 FROM NFE_MASTER WHERE FKEMPRESA = :E AND SERIE = :S AND NUMERO = :N "
                                                "AND MODELO = '55'"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Param(QStringLiteral("S")).ComoTexto(serie);
    q.Param(QStringLiteral("N")).ComoInteiro(numero);
    q.Abrir();
    return !q.Vazia();
}

void TDevolucaoController::ReferenciarChave(int nfe, const QString& chave) {
    const QString ref = chave.trimmed();
    if (ref.size() != 44) return;
    Executar(m_dados, QStringLiteral("INSERT INTO NFE_REFERENCIA (CODIGO, FK_NFE, REFERENCIA) VALUES (:C, :N, :R)"),
             [&](TConsulta& u) {
                 u.Param(QStringLiteral("C")).ComoInteiro(m_dados.CodigoNFe(QStringLiteral("NFE_REFERENCIA")));
                 u.Param(QStringLiteral("N")).ComoInteiro(nfe);
                 u.Param(QStringLiteral("R")).ComoTexto(ref);
             });
}

// ---------------------------------------------------------------- sale return

int TDevolucaoController::MontarNFeDevolucaoVenda(int devolucao, int venda, int cliente, int empresa, int vendedor, int& numero,
                                                  QString& serie) {
    const TDocumentoOrigem doc = DocumentoDaVenda(m_dados, venda);
    if (doc.codigo == 0)
        throw Excecao(QStringLiteral("Venda ") + N(venda) +
                      QStringLiteral(" sem documento fiscal autorizado; emissao de NFe de devolucao indisponivel (use o estorno "
                                     "interno)."));
    const QString modelo = doc.chave.mid(20, 2);
    const bool referencia = modelo == QLatin1String("55") || modelo == QLatin1String("65");
    const bool mesmoEstado = MesmoEstado(m_dados, UFDaPessoa(cliente));
    const QString observacao = QStringLiteral("DEVOLUCAO DE VENDA - VENDA No.") + N(venda) + QStringLiteral(" - DEVOLUCAO No.") +
                               N(devolucao) + QStringLiteral(" - DOC.ORIGINAL CHAVE ") + doc.chave;
    const int nfe = CriarNFeDevolucao(empresa, cliente, vendedor, QStringLiteral("E"), observacao,
                                      referencia ? doc.chave : QString(), numero, serie);
    if (referencia) ReferenciarChave(nfe, doc.chave);

    TConsulta linhas(m_dados.Conexao, QStringLiteral(
        "SELECT V.ID_PRODUTO, L.QTD, COALESCE(L.FK_GRADE, 0), COALESCE(L.FK_LOTE, V.FK_LOTE, 0), COALESCE(V.ITEM, 0), V.CODIGO "
        "FROM DEVOLUCAO_DETALHE L JOIN VENDAS_DETALHE V ON V.CODIGO = L.FK_DEVOLUCAO_ITEM WHERE L.FK_DEVOLUCAO = :D AND L.QTD > 0 "
        "ORDER BY V.ITEM, L.CODIGO"));
    linhas.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    linhas.Abrir();
    int item = 0;
    for (; !linhas.Eof(); linhas.Proximo()) {
        TLinhaDevolvidaNFe l;
        l.produto = Int(linhas.Campo(0));
        l.qtd = Dec(linhas.Campo(1));
        l.grade = Int(linhas.Campo(2));
        l.lote = Int(linhas.Campo(3));
        const int n = Int(linhas.Campo(4));
        const int itemVenda = Int(linhas.Campo(5));
        // The source item: the same product at the same item number, else that product's first item.
        TConsulta f(m_dados.Conexao,
                    doc.nfce ? QStringLiteral("SELECT FIRST 1 * FROM NFCE_DETALHE WHERE FKVENDA = :DOC AND ID_PRODUTO = :P ORDER BY "
                                              "CASE WHEN ITEM = :N THEN 0 ELSE 1 END, ITEM, CODIGO")
                             : QStringLiteral("SELECT FIRST 1 * FROM NFE_DETALHE WHERE FKNFE = :DOC AND ID_PRODUTO = :P ORDER BY "
                                              "CASE WHEN ITEM = :N THEN 0 ELSE 1 END, ITEM, CODIGO"));
        f.Param(QStringLiteral("DOC")).ComoInteiro(doc.codigo);
        f.Param(QStringLiteral("P")).ComoInteiro(l.produto);
        f.Param(QStringLiteral("N")).ComoInteiro(n);
        f.Abrir();
        if (f.Vazia())
            throw Excecao(QStringLiteral("Produto ") + N(l.produto) + QStringLiteral(" nao consta no documento fiscal original da venda ") +
                          N(venda) + QStringLiteral("; NFe de devolucao bloqueada (blindagem)."));
        Decimal origem = ValorDe(f, "QTD");
        if (origem <= Decimal()) origem = l.qtd;
        // Half a percent above the source passes (rounding of weighed goods) and is capped at it.
        if (l.qtd * Decimal(1000, 3) > origem * Decimal(1005, 3))
            throw Excecao(QStringLiteral("Produto ") + N(l.produto) +
                          QStringLiteral(": quantidade devolvida maior que a do documento fiscal original."));
        const bool inteira = l.qtd >= origem;
        auto prop = [&](const char* coluna) {
            const Decimal v = ValorDe(f, coluna);
            return inteira ? v.Arredondado(2) : (v * l.qtd).Dividido(origem, 2);
        };
        l.preco = ValorDe(f, "PRECO");
        l.total = (l.qtd * l.preco).Arredondado(2);
        // The NFC-e keeps the item's discount in VDESCONTO, the NF-e in DESCONTO.
        l.desconto = f.IndiceDoCampo(QStringLiteral("VDESCONTO")) >= 0 ? prop("VDESCONTO") : prop("DESCONTO");
        l.outros = prop("OUTROS");
        l.frete = prop("FRETE");
        l.seguro = prop("SEGURO");
        l.baseIcms = prop("BASE_ICMS");
        l.valorIcms = prop("VALOR_ICMS");
        l.baseSt = prop("BASE_ICMS_ST");
        l.valorSt = prop("VALOR_ICMS_ST");
        l.vbcStRet = prop("VBCSTRET");
        l.vicmsStRet = prop("VICMSSTRET");
        l.vicmsSubstituto = prop("VICMS_SUBSTITUTO");
        l.basePis = prop("BASE_PIS_ICMS");
        l.valorPis = prop("VALOR_PIS_ICMS");
        l.baseCof = prop("BASE_COFINS_ICMS");
        l.valorCof = prop("VALOR_COFINS_ICMS");
        l.baseIpi = prop("BASE_IPI");
        l.valorIpi = prop("VALOR_IPI");
        l.vfcp = prop("VFCP");
        l.aliqIcms = ValorDe(f, "ALIQ_ICMS");
        l.pstRet = ValorDe(f, "PST_RET");
        l.aliqPis = ValorDe(f, "ALIQ_PIS_ICMS");
        l.aliqCof = ValorDe(f, "ALIQ_COFINS_ICMS");
        l.aliqIpi = ValorDe(f, "ALIQ_IPI");
        l.cstPis = TextoDe(f, "CST_PIS").left(2);
        l.cstCofins = TextoDe(f, "CST_COFINS").left(2);
        l.cstIpi = TextoDe(f, "CST_IPI").left(2);
        l.cst = TextoDe(f, "CST").left(3);
        l.csosn = TextoDe(f, "CSOSN").left(4);
        l.cest = TextoDe(f, "CEST").left(8);
        l.ncm = TextoDe(f, "NCM");
        l.unidade = TextoDe(f, "UNIDADE");
        l.codBarra = TextoDe(f, "COD_BARRA");
        const QString cfopOrigem = TextoDe(f, "CFOP");
        const int itemOrigem = Int(f.Campo(QStringLiteral("ITEM")));
        if (l.ncm.isEmpty() || l.unidade.isEmpty() || l.codBarra.isEmpty()) {
            TConsulta p(m_dados.Conexao, QStringLiteral("SELECT NCM, UNIDADE, CODBARRA FROM PRODUTO WHERE CODIGO = :P"));
            p.Param(QStringLiteral("P")).ComoInteiro(l.produto);
            p.Abrir();
            if (!p.Vazia()) {
                if (l.ncm.isEmpty()) l.ncm = Txt(p.Campo(0));
                if (l.unidade.isEmpty()) l.unidade = Txt(p.Campo(1));
                if (l.codBarra.isEmpty()) l.codBarra = Txt(p.Campo(2));
            }
        }
        l.cfop = CFOPDevolucaoVenda(cfopOrigem, mesmoEstado, l.produto);
        if ((l.cst.right(2) == QLatin1String("60") || l.csosn == QLatin1String("500")) && l.baseSt.EhZero() && l.valorSt.EhZero()) {
            l.baseSt = l.vbcStRet;
            l.valorSt = l.vicmsStRet;
        }
        l.item = ++item;
        l.codBarra = l.codBarra.left(14);
        l.ncm = l.ncm.left(10);
        l.unidade = l.unidade.left(3);
        l.info = (QStringLiteral("DEV.ITEM ") + N(n) + QStringLiteral(" DA VENDA ") + N(venda)).left(100);
        if (referencia && itemOrigem > 0) {
            l.chaveRef = doc.chave;
            l.itemRef = itemOrigem;
        }
        l.serie = TSerieProduto::SerieDoItemVenda(m_dados, itemVenda);
        InserirLinha(m_dados, nfe, l);
    }
    if (item == 0) throw Excecao(QStringLiteral("Nenhum item com quantidade a devolver."));
    DevolucaoCompraNFe::TotalizarNFeDevolucao(m_dados, nfe);
    return nfe;
}

// ---------------------------------------------------------------- purchase return

int TDevolucaoController::MontarNFeDevolucaoCompra(int devolucao, int compra, int fornecedor, int empresa, int& numero,
                                                   QString& serie) {
    QString chave, nota;
    {
        TConsulta c(m_dados.Conexao, QStringLiteral("SELECT CHAVE, NR_NOTA FROM COMPRA WHERE ID = :C"));
        c.Param(QStringLiteral("C")).ComoInteiro(compra);
        c.Abrir();
        if (!c.Vazia()) {
            chave = Txt(c.Campo(0));
            nota = Txt(c.Campo(1));
        }
    }
    QString observacao = QStringLiteral("DEVOLUCAO DE COMPRA No.") + N(devolucao) + QStringLiteral(" - COMPRA No.") + N(compra) +
                         QStringLiteral(" - NF FORNECEDOR ") + nota;
    if (chave.size() == 44) observacao += QStringLiteral(" CHAVE ") + chave;
    const int nfe = CriarNFeDevolucao(empresa, fornecedor, 0, QStringLiteral("S"), observacao, chave, numero, serie);
    ReferenciarChave(nfe, chave);
    InserirItensNFeDevolucaoCompra(nfe, devolucao, compra, fornecedor, chave);
    return nfe;
}

int TDevolucaoController::InserirItensNFeDevolucaoCompra(int nfe, int devolucao, int compra, int fornecedor, const QString& chave) {
    return DevolucaoCompraNFe::InserirItensNFeDevolucaoCompra(m_dados, nfe, devolucao, chave, fornecedor, compra);
}

// ---------------------------------------------------------------- later NF-e

TResultadoDevolucao TDevolucaoController::EmitirNFeDevolucaoVenda(int devolucao) {
    TResultadoDevolucao r;
    r.Clear();
    int venda = 0, cliente = 0, empresa = 0, vendedor = 0;
    {
        TConsulta h(m_dados.Conexao, QStringLiteral("SELECT SITUACAO, COALESCE(FK_NFE, 0), FK_VENDA, FK_CLIENTE, FKEMPRESA, "
                                                    "FK_VENDEDOR FROM DEVOLUCAO_MASTER WHERE CODIGO = :D"));
        h.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        h.Abrir();
        if (h.Vazia()) throw Excecao(QStringLiteral("Devolucao ") + N(devolucao) + QStringLiteral(" nao encontrada."));
        if (Txt(h.Campo(0)) != QLatin1String("F"))
            throw Excecao(QStringLiteral("Somente devolucao FINALIZADA pode gerar a NF-e posteriormente."));
        if (Int(h.Campo(1)) > 0)
            throw Excecao(QStringLiteral("Esta devolucao ja possui NF-e vinculada. Use a opcao \"Abrir NF-e\"."));
        venda = Int(h.Campo(2));
        cliente = Int(h.Campo(3));
        empresa = Int(h.Campo(4));
        vendedor = Int(h.Campo(5));
    }
    if (venda <= 0) throw Excecao(QStringLiteral("Devolucao sem venda de origem vinculada."));
    QString modelo, chave;
    if (!VendaTemDocFiscal(venda, modelo, chave))
        throw Excecao(QStringLiteral("A venda de origem nao possui documento fiscal autorizado para referenciar (NF-e/NFC-e)."));
    ExigirConexaoLivre(QStringLiteral("Ja existe transacao ativa na conexao."));
    int numero = 0, nfe = 0;
    QString serie;
    try {
        m_dados.GravarAtomico(QStringLiteral("NF-e da devolucao %1").arg(devolucao), [&] {
            // The number a first attempt took stays for the attempt redone after a reconnection.
            nfe = MontarNFeDevolucaoVenda(devolucao, venda, cliente, empresa, vendedor, numero, serie);
            Executar(m_dados, QStringLiteral("UPDATE DEVOLUCAO_MASTER SET FK_NFE = :N WHERE CODIGO = :D AND FK_NFE IS NULL"),
                     [&](TConsulta& u) {
                         u.Param(QStringLiteral("N")).ComoInteiro(nfe);
                         u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
                     });
        });
    } catch (const std::exception& e) {
        QString aviso;
        DevolverNumeroNFe(numero, serie, EmpresaAtual(empresa), aviso);
        throw Excecao(QStringLiteral("NF-e de devolucao NAO gerada (nenhum dado foi gravado): ") + MensagemDaExcecao(e) + aviso);
    }
    r.CodigoNFe = nfe;
    r.NumeroNFe = numero;
    r.SerieNFe = serie;
    r.Resumo = QStringLiteral("\nNF-e de devolucao gerada: No.") + N(numero) + QStringLiteral(" serie ") + serie +
               QStringLiteral(" (ABERTA - transmita pela tela de NFe).");
    return r;
}

// ---------------------------------------------------------------- clean-up

void TDevolucaoController::DevolverNumeroNFe(int numero, const QString& serie, int empresa, QString& aviso) {
    aviso.clear();
    if (numero <= 0) return;
    bool devolvido = false;
    try {
        devolvido = TNumeracaoFiscal(m_dados.Conexao).DevolverNumeroFiscalSemNota(QStringLiteral("55"), empresa, serie, numero);
    } catch (const std::exception& e) {
        LogErro(kDevolucao, QStringLiteral("numero de NF-e nao devolvido"), MensagemDaExcecao(e));
    }
    const QString texto = QStringLiteral("numero ") + N(numero) + QStringLiteral(" serie ") + serie;
    if (devolvido) {
        LogInfo(kDevolucao, QStringLiteral("numero de NF-e devolvido ao contador apos falha"),
                texto + QStringLiteral(" (o rollback desfez a nota; a proxima emissao reusa o numero)"));
        return;
    }
    LogAviso(kDevolucao, QStringLiteral("numero de NF-e consumido sem nota apos falha"),
             texto + QStringLiteral(" nao voltou ao contador (a serie andou ou o numero esta ocupado)"));
    aviso = QStringLiteral("\n\nATENCAO: o numero ") + N(numero) + QStringLiteral(" da serie ") + serie +
            QStringLiteral(" ficou consumido e sem nota. Inutilize-o na tela de NF-e Emitidas, aba Inutilizar.");
}

TDevolucaoController::TNFeDaDevolucao TDevolucaoController::LerNFe(int codigo) {
    TNFeDaDevolucao n;
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT SITUACAO, NUMERO, SERIE, FKEMPRESA, DATA_EMISSAO, HORA_EMISSAO FROM NFE_MASTER "
                                                "WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return n;
    n.existe = true;
    n.situacao = Txt(q.Campo(0));
    n.numero = Int(q.Campo(1));
    n.serie = Txt(q.Campo(2));
    n.empresa = Int(q.Campo(3));
    n.emissao = QDateTime(q.Campo(4).ComoData(), q.Campo(5).EhNulo() ? QTime(0, 0) : q.Campo(5).ComoDataHora().time());
    return n;
}

QString TDevolucaoController::TextoDaNFeNoEstorno(int codigo, const TNFeDaDevolucao& nfe) {
    if (nfe.situacao != QLatin1String("1"))
        return QStringLiteral("\nNF-e cancelada mantida para auditoria (No.") + N(nfe.numero) + QStringLiteral(").");
    QString texto;
    EncerrarRascunhoNFe(codigo, nfe.empresa, nfe.numero, nfe.serie, nfe.emissao, texto);
    return texto;
}

void TDevolucaoController::EncerrarRascunhoNFe(int codigo, int empresa, int numero, const QString& serie,
                                               const QDateTime& emissao, QString& texto) {
    if (empresa < 1) empresa = m_dados.idEmpresa;
    const QString n = N(numero);
    LogPasso(kDevolucao, QStringLiteral("encerrar rascunho de NF-e pelo funil"),
             QStringLiteral("nota ") + N(codigo) + QStringLiteral(" numero ") + n + QStringLiteral(" serie ") + serie);
    try {
        TdmNFe dm(m_dados);
        switch (dm.ExcluirNotaAberta(codigo, empresa, serie, numero, emissao)) {
        case enExcluida:
            LogInfo(kDevolucao, QStringLiteral("rascunho de NF-e excluido no estorno"),
                    QStringLiteral("numero ") + n + QStringLiteral(" serie ") + serie + QStringLiteral(" devolvido ao contador"));
            texto = QStringLiteral("\nRascunho da NF-e excluido e o numero ") + n + QStringLiteral(" devolvido ao contador.");
            break;
        case enInutilizada:
            LogInfo(kDevolucao, QStringLiteral("numero de NF-e inutilizado no estorno"),
                    QStringLiteral("numero ") + n + QStringLiteral(" serie ") + serie);
            texto = QStringLiteral("\nNumero ") + n + QStringLiteral(" inutilizado na Sefaz: a NF-e ficou registrada como INUTILIZADA.");
            break;
        case enMantidaAberta:
            LogAviso(kDevolucao, QStringLiteral("rascunho de NF-e mantido aberto no estorno"),
                     QStringLiteral("numero ") + n + QStringLiteral(" serie ") + serie);
            texto = QStringLiteral("\nA NF-e No.") + n +
                    QStringLiteral(" continua ABERTA: exclua ou inutilize o numero pela tela de NF-e Emitidas.");
            break;
        }
    } catch (const std::exception& e) {
        LogErro(kDevolucao, QStringLiteral("encerrar rascunho de NF-e"), MensagemDaExcecao(e));
        texto = QStringLiteral("\nATENCAO: o estorno foi aplicado, mas a NF-e No.") + n + QStringLiteral(" continua ABERTA (") +
                MensagemDaExcecao(e) + QStringLiteral("). Exclua ou inutilize o numero pela tela de NF-e Emitidas.");
    }
}
