#include "fiscal/rules/LeiturasFiscais.h"

#include "core/data/Buscas.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/RegrasItemFiscal.h"
#include "platform/db/Consulta.h"

#include <algorithm>
#include <array>
#include <map>

namespace {
constexpr int kPorLeitura = TLeiturasFiscais::kPorLeitura;

// The statements' parameter names, made once.
const QString& NomeDoParametro(int k) {
    static const std::array<QString, kPorLeitura> nomes = [] {
        std::array<QString, kPorLeitura> n;
        for (int i = 0; i < kPorLeitura; ++i) n[size_t(i)] = QStringLiteral("P%1").arg(i);
        return n;
    }();
    return nomes[size_t(k)];
}

// The operation type every note resolves its classes for (with no participant).
constexpr int kOperacaoDaNota = 1;

// The missing ones in slices of kPorLeitura.
template <class T, class Ler>
void EmFatias(const std::vector<T>& faltam, Ler ler) {
    for (size_t i = 0; i < faltam.size(); i += kPorLeitura)
        ler(std::vector<T>(faltam.begin() + qsizetype(i),
                           faltam.begin() + qsizetype(std::min(faltam.size(), i + kPorLeitura))));
}

// How many values a statement of a slice takes: the slice's size rounded up
// to one of a few sizes. Each value of an IN list costs the engine an index
// look-up, a null one too, so a short slice padded to kPorLeitura would pay
// for the nulls (most notes have few products, one NCM/NBS code and one or
// two classes); a few fixed sizes keep the statements prepared once each.
constexpr std::array<int, 4> kTamanhos{1, 2, 4, kPorLeitura};
constexpr int Tamanho(size_t valores) {
    for (const int t : kTamanhos)
        if (valores <= size_t(t)) return t;
    return kPorLeitura;
}
// The position of a statement's size among kTamanhos.
constexpr size_t Variante(size_t valores) {
    size_t v = 0;
    while (kTamanhos[v] < Tamanho(valores)) ++v;
    return v;
}
// One statement text for each size of kTamanhos, made once by `sql` from
// its number of values.
template <class Fazer>
const QString& PorTamanho(size_t valores, Fazer sql) {
    static const std::array<QString, kTamanhos.size()> textos = [&] {
        std::array<QString, kTamanhos.size()> t;
        for (size_t v = 0; v < kTamanhos.size(); ++v) t[v] = sql(kTamanhos[v]);
        return t;
    }();
    return textos[Variante(valores)];
}

// A slice bound to its statement's parameters; those past its end (up to the
// statement's size) are null.
template <class T>
void VincularFatia(TConsulta& q, const QString& sql, const std::vector<T>& fatia) {
    if (q.SQL() != sql) q.DefinirSQL(sql);
    for (size_t k = 0; k < size_t(Tamanho(fatia.size())); ++k)
        q.Param(NomeDoParametro(int(k))) = k < fatia.size() ? QVariant(fatia[k]) : QVariant();
}

QString Parametros(int quantos, const QString& molde = QStringLiteral(":%1")) {
    QStringList ps;
    for (int k = 0; k < quantos; ++k) ps << molde.arg(NomeDoParametro(k));
    return ps.join(QStringLiteral(", "));
}

// The products' columns every item uses; the fuel group's are read apart,
// for the fuel products alone (SqlDosCombustiveis).
const QString& SqlDosProdutos(size_t valores) {
    return PorTamanho(valores, [](int n) {
        return QStringLiteral("SELECT CODIGO, %1 FROM PRODUTO WHERE CODIGO IN (%2)").arg(ColunasDoItemFiscal(), Parametros(n));
    });
}

const QString& SqlDosCombustiveis(size_t valores) {
    return PorTamanho(valores, [](int n) {
        return QStringLiteral("SELECT CODIGO, %1 FROM PRODUTO WHERE CODIGO IN (%2)")
            .arg(ColunasDoCombustivelFiscal(), Parametros(n));
    });
}

// Each product's row (the columns every item uses) with the candidates for its class, as the routine
// RESOLVE_CCLASSTRIB takes them in turn for the note's operation type and no
// participant: the operation type's class for the product (looked up only
// when the operation type has a class for some product, SqlDaOperacaoPorProduto;
// else left out), the product's own class, then the generic rules of the
// product's NCM/NBS and rule (read once per note, SqlDasRegras); the checks of
// the classes are read once per note too (SqlDasClasses).
const QString& SqlDosProdutosComCandidatas(bool operacaoPorProduto, size_t valores) {
    static const auto sql = [](const QString& operacao, const QString& juncao, int n) {
        QStringList colunas = ColunasDoItemFiscal().split(QStringLiteral(", "));
        for (QString& c : colunas) c.prepend(QStringLiteral("P."));
        const QString daOperacao = operacao.isEmpty() ? QString() : operacao + QStringLiteral(" AS CLASSE_DA_OPERACAO, ");
        return QStringLiteral("SELECT P.CODIGO, %1, %2P.CCLASSTRIB AS CLASSE_DO_PRODUTO, "
                              "P.NCM_NBS, P.REGRA_RTC FROM PRODUTO P %3WHERE P.CODIGO IN (%4)")
            .arg(colunas.join(QStringLiteral(", ")), daOperacao, juncao, Parametros(n));
    };
    if (operacaoPorProduto)
        return PorTamanho(valores, [](int n) {
            return sql(QStringLiteral("TP.CCLASSTRIB"),
                       QStringLiteral("LEFT JOIN TOP_PRODUTO TP ON TP.ID_TOP = %1 AND TP.ID_PRODUTO = P.CODIGO ")
                           .arg(kOperacaoDaNota),
                       n);
        });
    return PorTamanho(valores, [](int n) { return sql(QString(), QString(), n); });
}

// Whether the note's operation type has a class for any product.
const QString& SqlDaOperacaoPorProduto() {
    static const QString sql =
        QStringLiteral("SELECT FIRST 1 ID_PRODUTO FROM TOP_PRODUTO WHERE ID_TOP = %1").arg(kOperacaoDaNota);
    return sql;
}

// The generic NCM/NBS rules (no participant) of the note's products' codes.
const QString& SqlDasRegras(size_t valores) {
    return PorTamanho(valores, [](int n) {
        return QStringLiteral("SELECT CODIGO, NCM_NBS, REGRA_RTC, CCLASSTRIB FROM NCM_NBS_CCLASSTRIB "
                              "WHERE NCM_NBS IN (%1) AND COALESCE(ID_PARTICIPANTE, 0) = 0")
            .arg(Parametros(n));
    });
}

// The note's candidate classes checked by the routine VALIDA_CCLASSTRIB for
// today and the model, with the official class's regular-taxation mark; and
// the operation type's own class, checked the same way (DA_OPERACAO 1).
const QString& SqlDasClasses(size_t valores) {
    return PorTamanho(valores, [](int n) {
        return QStringLiteral(
            "SELECT 1 AS DA_OPERACAO, TRIM(T.CCLASSTRIB) AS CLASSE, V.R_OK, V.R_CST, V.R_PREDIBS, V.R_PREDCBS, "
            "COALESCE(O.IND_GTRIB_REGULAR, 0) AS IND_GTRIB_REGULAR FROM TOP T "
            "CROSS JOIN VALIDA_CCLASSTRIB(TRIM(T.CCLASSTRIB), CURRENT_DATE, :MODELO) V "
            "LEFT JOIN CCLASSTRIB_OFICIAL O ON O.CCLASSTRIB = TRIM(T.CCLASSTRIB) WHERE T.CODIGO = %1 AND T.CCLASSTRIB <> '' "
            "UNION ALL SELECT 0, O.CCLASSTRIB, V.R_OK, V.R_CST, V.R_PREDIBS, V.R_PREDCBS, COALESCE(O.IND_GTRIB_REGULAR, 0) "
            "FROM CCLASSTRIB_OFICIAL O CROSS JOIN VALIDA_CCLASSTRIB(O.CCLASSTRIB, CURRENT_DATE, :MODELO) V "
            "WHERE O.CCLASSTRIB IN (%2)")
            .arg(kOperacaoDaNota)
            .arg(Parametros(n, QStringLiteral("CAST(:%1 AS VARCHAR(10))")));
    });
}

// The text without the blanks at its ends, as the engine's TRIM gives it
// (blanks only: a tab stays).
QString SemBrancosNasPontas(const QString& texto) {
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio] == QLatin1Char(' ')) ++inicio;
    while (fim > inicio && texto[fim - 1] == QLatin1Char(' ')) --fim;
    return inicio == 0 && fim == texto.size() ? texto : texto.mid(inicio, fim - inicio);
}

// A text as the engine compares it: the blanks at its end do not count.
QString SemBrancosNoFim(QString texto) {
    while (texto.endsWith(QLatin1Char(' '))) texto.chop(1);
    return texto;
}

// The text without the blanks at its ends; none when null.
std::optional<QString> TextoOuNulo(const QVariant& valor) {
    return TCampo::EhNulo(valor) ? std::nullopt : std::optional(SemBrancosNasPontas(TCampo::ComoTexto(valor)));
}

// A candidate taken only when set (a null or blank one is passed over, as
// the routine does for all but the rules).
QString Candidata(const QVariant& valor) { return TextoOuNulo(valor).value_or(QString()); }
} // namespace

void TLeiturasFiscais::Carregar(const TContextoEmissao& C, const std::vector<TItemFiscalEntrada>& itens) {
    std::vector<int> faltam;
    for (const TItemFiscalEntrada& e : itens) {
        const bool semClasse = C.AtivarReforma && !m_reformas.count({e.IdProduto, C.Modelo});
        if ((!m_produtos.count(e.IdProduto) || semClasse) &&
            std::find(faltam.begin(), faltam.end(), e.IdProduto) == faltam.end())
            faltam.push_back(e.IdProduto);
    }
    const std::optional<TModeloItem> modelo = C.AtivarReforma ? std::optional(C.Modelo) : std::nullopt;
    std::map<int, TCandidatas> candidatas;
    if (faltam.empty()) return;
    const bool operacaoPorProduto = modelo && OperacaoPorProduto(*C.Conexao);
    const auto sql = [&](size_t valores) -> const QString& {
        return !modelo ? SqlDosProdutos(valores) : SqlDosProdutosComCandidatas(operacaoPorProduto, valores);
    };
    std::vector<int> combustiveis;
    // One query for every slice of a statement: each slice binds it again
    // (a shorter last slice takes the statement of its size).
    const auto linhas = NovaConsultaFiscal(*C.Conexao, sql(faltam.size()));
    EmFatias(faltam, [&](const std::vector<int>& fatia) {
        CarregarFatia(*linhas, sql(fatia.size()), fatia, modelo, candidatas, combustiveis);
    });
    if (!combustiveis.empty()) {
        const auto q = NovaConsultaFiscal(*C.Conexao, SqlDosCombustiveis(combustiveis.size()));
        EmFatias(combustiveis, [&](const std::vector<int>& fatia) { CarregarCombustiveis(*q, fatia); });
    }
    if (modelo && !candidatas.empty()) ResolverClasses(*C.Conexao, *modelo, candidatas);
}

bool TLeiturasFiscais::OperacaoPorProduto(TConexao& conexao) {
    auto q = NovaConsultaFiscal(conexao, SqlDaOperacaoPorProduto());
    q->Abrir();
    return !q->Vazia();
}

void TLeiturasFiscais::CarregarFatia(TConsulta& q, const QString& sql, const std::vector<int>& fatia,
                                     std::optional<TModeloItem> modelo, std::map<int, TCandidatas>& candidatas,
                                     std::vector<int>& combustiveis) {
    VincularFatia(q, sql, fatia);
    q.Abrir();
    // What the document read before stays as it was read. A product not in
    // the table is kept as not found, as its own read finds it; its class is
    // left to its own resolution, which may still come from the operation.
    std::vector<int> novos;
    for (const int produto : fatia)
        if (m_produtos.emplace(produto, TProdutoFiscalInfo{}).second) novos.push_back(produto);
    // Every row has the same columns: their places are found once.
    const int codigo = q.IndiceDoCampo(QStringLiteral("CODIGO"));
    const int primeira = PrimeiraColunaProdutoFiscal(q);
    // The operation type's class for the product, when looked up (-1: not),
    // then the product's class, its NCM/NBS and its rule.
    const int operacao = modelo ? q.IndiceDoCampo(QStringLiteral("CLASSE_DA_OPERACAO")) : -1;
    const int classe = modelo ? q.IndiceDoCampo(QStringLiteral("CLASSE_DO_PRODUTO")) : -1;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const int produto = int(TCampo::ComoInt64(q.Valor(codigo)));
        const auto novo = std::find(novos.begin(), novos.end(), produto);
        if (novo != novos.end()) {
            TProdutoFiscalInfo& lido = m_produtos[produto] = ProdutoFiscalDaLinha(q, primeira);
            if (lido.Combustivel) combustiveis.push_back(produto);
        }
        if (!modelo || m_reformas.count({produto, *modelo})) continue;
        TCandidatas& c = candidatas[produto];
        if (operacao >= 0) c.operacaoProduto = Candidata(q.Valor(operacao));
        c.produto = Candidata(q.Valor(classe));
        c.ncm = TextoOuNulo(q.Valor(classe + 1));
        c.regra = TextoOuNulo(q.Valor(classe + 2));
    }
}

void TLeiturasFiscais::CarregarCombustiveis(TConsulta& q, const std::vector<int>& fatia) {
    VincularFatia(q, SqlDosCombustiveis(fatia.size()), fatia);
    q.Abrir();
    const int codigo = q.IndiceDoCampo(QStringLiteral("CODIGO"));
    const int primeira = PrimeiraColunaCombustivelFiscal(q);
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        CombustivelFiscalDaLinha(q, primeira, m_produtos[int(TCampo::ComoInt64(q.Valor(codigo)))]);
}

void TLeiturasFiscais::LerRegras(TConexao& conexao, std::map<int, TCandidatas>& candidatas) {
    std::vector<QString> codigos;
    for (const auto& [produto, c] : candidatas)
        if (c.ncm && std::find(codigos.begin(), codigos.end(), *c.ncm) == codigos.end()) codigos.push_back(*c.ncm);
    if (codigos.empty()) return;
    // The rules of each code as the engine matched it, then each product's as
    // the routine matches them: the same code, the same rule or both without.
    std::map<QString, std::vector<TRegraLida>> regras;
    const auto q = NovaConsultaFiscal(conexao, SqlDasRegras(codigos.size()));
    EmFatias(codigos, [&](const std::vector<QString>& fatia) {
        VincularFatia(*q, SqlDasRegras(fatia.size()), fatia);
        q->Abrir();
        for (q->Primeiro(); !q->Eof(); q->Proximo()) {
            const TCampo regra = q->Campo(2), classe = q->Campo(3);
            regras[SemBrancosNoFim(q->Campo(1).ComoTexto())].push_back(
                {q->Campo(0).ComoInteiro(), regra.EhNulo() ? std::nullopt : std::optional(SemBrancosNoFim(regra.ComoTexto())),
                 TextoOuNulo(classe.Valor())});
        }
    });
    for (auto& [produto, c] : candidatas) {
        if (!c.ncm) continue;
        for (const TRegraLida& r : regras[*c.ncm])
            if (r.regra == c.regra && r.classe) c.regras.emplace_back(r.codigo, *r.classe);  // a rule without a class is never accepted
        std::sort(c.regras.begin(), c.regras.end());  // the routine takes the rules in their order
    }
}

void TLeiturasFiscais::ResolverClasses(TConexao& conexao, TModeloItem modelo, std::map<int, TCandidatas>& candidatas) {
    LerRegras(conexao, candidatas);
    // Every class any product may take, once each.
    std::vector<QString> classes;
    auto juntar = [&](const QString& c) {
        if (std::find(classes.begin(), classes.end(), c) == classes.end()) classes.push_back(c);
    };
    for (auto& [produto, c] : candidatas) {
        if (!c.operacaoProduto.isEmpty()) juntar(c.operacaoProduto);
        if (!c.produto.isEmpty()) juntar(c.produto);
        for (const auto& regra : c.regras) juntar(regra.second);
    }
    TClassesLidas lidas;
    ReformaDaResposta({}, {}, {}, {}, {}, lidas.nenhuma);
    if (classes.empty())
        LerClasses(conexao, modelo, {}, lidas);  // the operation type's class is read all the same
    else
        EmFatias(classes, [&](const std::vector<QString>& fatia) { LerClasses(conexao, modelo, fatia, lidas); });
    for (const auto& [produto, c] : candidatas)
        lidas.Resolver(c, m_reformas[{produto, modelo}]);
}

void TLeiturasFiscais::LerClasses(TConexao& conexao, TModeloItem modelo, const std::vector<QString>& fatia,
                                  TClassesLidas& lidas) {
    auto q = NovaConsultaFiscal(conexao, SqlDasClasses(fatia.size()));
    VincularFatia(*q, SqlDasClasses(fatia.size()), fatia);
    q->Param(QStringLiteral("MODELO")) = TextoModeloReforma(modelo);
    q->Abrir();
    const int primeira = q->IndiceDoCampo(QStringLiteral("DA_OPERACAO"));
    for (q->Primeiro(); !q->Eof(); q->Proximo()) {
        auto c = [&](int coluna) { return q->Campo(primeira + coluna); };
        // The official class is found by the engine's comparison; the
        // candidates have no blanks at their ends, so a candidate taken is
        // this very text.
        QString classe = SemBrancosNoFim(c(1).ComoTexto());
        TClasseLida lida;
        lida.aceita = c(2).ComoInteiro() == 1;
        if (lida.aceita) ReformaDaResposta(TCampo({}, classe), c(3), c(4), c(5), c(6), lida.info);
        if (c(0).ComoInteiro() == 1)
            lidas.operacao = {classe, std::move(lida)};
        else
            lidas.classes.insert_or_assign(classe, std::move(lida));
    }
}

void TLeiturasFiscais::TClassesLidas::Resolver(const TCandidatas& c, TReformaInfo& info) const {
    // The first candidate accepted, in the routine's order.
    auto aceita = [this](const QString& classe) {
        const auto it = classes.find(classe);
        return it != classes.end() && it->second.aceita ? &it->second : nullptr;
    };
    const TClasseLida* escolhida = operacao && operacao->second.aceita ? &operacao->second : nullptr;
    auto tentar = [&](const QString& candidata) {
        if (!escolhida) escolhida = aceita(candidata);
    };
    if (!c.operacaoProduto.isEmpty()) tentar(c.operacaoProduto);
    if (!c.produto.isEmpty()) tentar(c.produto);
    for (const auto& regra : c.regras) tentar(regra.second);
    info = escolhida ? escolhida->info : nenhuma;
}

const TProdutoFiscalInfo& TLeiturasFiscais::Produto(TConexao& conexao, int produto) {
    auto it = m_produtos.find(produto);
    if (it == m_produtos.end()) it = m_produtos.emplace(produto, LerProdutoFiscal(conexao, produto)).first;
    return it->second;
}

const TReformaInfo& TLeiturasFiscais::Reforma(TConexao& conexao, int produto, TModeloItem modelo) {
    const auto chave = std::make_pair(produto, modelo);
    auto it = m_reformas.find(chave);
    if (it == m_reformas.end()) {
        TReformaInfo info;
        ResolverReforma(conexao, produto, modelo, info);
        it = m_reformas.emplace(chave, std::move(info)).first;
    }
    return it->second;
}

void TLeiturasFiscais::Aliquotas(const QString& textoIBS, const QString& textoCBS, Decimal& ibs, Decimal& cbs) {
    if (!m_aliquotas || m_aliquotas->textoIBS != textoIBS || m_aliquotas->textoCBS != textoCBS) {
        TAliquotasLidas lidas{textoIBS, textoCBS, {}, {}};
        LerAliquotasIBSCBS(textoIBS, textoCBS, lidas.ibs, lidas.cbs);
        m_aliquotas = std::move(lidas);
    }
    ibs = m_aliquotas->ibs;
    cbs = m_aliquotas->cbs;
}

const Decimal& TLeiturasFiscais::AliquotaICMS(TConexao& conexao, const QString& ufOrigem, const QString& ufDestino) {
    const auto chave = std::make_pair(ufOrigem, ufDestino);
    auto it = m_icms.find(chave);
    if (it == m_icms.end()) it = m_icms.emplace(chave, BuscaIcms(conexao, QString(), ufOrigem, ufDestino)).first;
    return it->second;
}

const TProdutoFiscalInfo& ProdutoFiscalDoItem(const TContextoEmissao& C, int produto, TProdutoFiscalInfo& lido) {
    if (C.Leituras) return C.Leituras->Produto(*C.Conexao, produto);
    return lido = LerProdutoFiscal(*C.Conexao, produto);
}

const TReformaInfo& ReformaDoItem(const TContextoEmissao& C, int produto, TReformaInfo& lido) {
    if (C.Leituras) return C.Leituras->Reforma(*C.Conexao, produto, C.Modelo);
    ResolverReforma(*C.Conexao, produto, C.Modelo, lido);
    return lido;
}

void AliquotasDoItem(const TContextoEmissao& C, Decimal& ibs, Decimal& cbs) {
    if (C.Leituras)
        C.Leituras->Aliquotas(C.AliqIBSTexto, C.AliqCBSTexto, ibs, cbs);
    else
        LerAliquotasIBSCBS(C.AliqIBSTexto, C.AliqCBSTexto, ibs, cbs);
}

Decimal AliquotaICMSDoItem(const TContextoEmissao& C, const QString& ufOrigem, const QString& ufDestino) {
    return C.Leituras ? C.Leituras->AliquotaICMS(*C.Conexao, ufOrigem, ufDestino)
                      : BuscaIcms(*C.Conexao, QString(), ufOrigem, ufDestino);
}
