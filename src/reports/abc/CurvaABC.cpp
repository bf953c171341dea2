#include "reports/abc/CurvaABC.h"

#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "reports/Json.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
const QString Area = QStringLiteral("CurvaABC");
const Decimal Zero;
const Decimal Cem = Decimal::DeInteiro(100);
const Decimal Minimo(5, 3);  // |value| under 0.005 counts as nothing

// The movement of the period per product, written out whole (its plan is
// checked as it runs): sales, standalone NF-e and returns.
const char* const Movimento =
    "SELECT x.PRD AS PROD, x.QTD, x.VALOR, x.CUSTO, x.SEMC, p.DESCRICAO, p.CODBARRA, p.UNIDADE, p.GRUPO, "
    "p.FK_MARCA, p.ULTFORN, p.GRADE, p.QTD_ATUAL, p.PR_CUSTO, p.PR_VENDA, p.QTD_MIN, (SELECT FIRST 1 "
    "g.DESCRICAO FROM GRUPO g WHERE g.CODIGO = p.GRUPO ORDER BY CASE WHEN g.EMPRESA = p.EMPRESA THEN 0 ELSE 1 "
    "END) AS GRUPO_NOME, (SELECT mc.DESCRICAO FROM MARCA mc WHERE mc.CODIGO = p.FK_MARCA) AS MARCA_NOME, "
    "(SELECT f.RAZAO FROM PESSOA f WHERE f.CODIGO = p.ULTFORN) AS FORN_NOME FROM (SELECT u.PRD, SUM(u.QTD) AS "
    "QTD, SUM(u.VALOR) AS VALOR, SUM(u.CUSTO) AS CUSTO, SUM(u.SEMC) AS SEMC FROM (SELECT d.ID_PRODUTO + 0 AS "
    "PRD, SUM(d.QTD) AS QTD, SUM(d.TOTAL) AS VALOR, SUM(d.QTD * CASE WHEN COALESCE(d.PR_CUSTO, 0) <> 0 THEN "
    "d.PR_CUSTO WHEN COALESCE(pc.PR_CUSTO, 0) <> 0 THEN pc.PR_CUSTO ELSE 0 END) AS CUSTO, SUM(CASE WHEN CASE "
    "WHEN COALESCE(d.PR_CUSTO, 0) <> 0 THEN d.PR_CUSTO WHEN COALESCE(pc.PR_CUSTO, 0) <> 0 THEN pc.PR_CUSTO "
    "ELSE 0 END = 0 THEN 1 ELSE 0 END) AS SEMC FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = "
    "d.FKVENDA LEFT JOIN PRODUTO pc ON pc.CODIGO = d.ID_PRODUTO WHERE v.SITUACAO = 'F' AND d.SITUACAO = 'F' "
    "AND v.DATA_SAIDA BETWEEN :DI AND :DF /*EMPV*/ GROUP BY 1 UNION ALL SELECT d.ID_PRODUTO + 0, SUM(d.QTD), "
    "SUM(d.TOTAL), SUM(d.QTD * COALESCE(pc.PR_CUSTO, 0)), SUM(CASE WHEN COALESCE(pc.PR_CUSTO, 0) = 0 THEN 1 "
    "ELSE 0 END) FROM NFE_DETALHE d JOIN NFE_MASTER m ON m.CODIGO = d.FKNFE LEFT JOIN PRODUTO pc ON pc.CODIGO "
    "= d.ID_PRODUTO WHERE m.SITUACAO = '2' AND m.MOVIMENTO = 'S' AND COALESCE(m.FINALIDADE, '0') <> '3' AND "
    "COALESCE(m.FKVENDA, 0) = 0 AND m.DATA_EMISSAO BETWEEN :DI AND :DF /*EMPM*/ GROUP BY 1 UNION ALL SELECT "
    "dd.FK_PRODUTO + 0, -SUM(dd.QTD), -SUM(dd.TOTAL), -SUM(dd.QTD * COALESCE(pc.PR_CUSTO, 0)), 0 FROM "
    "DEVOLUCAO_DETALHE dd JOIN DEVOLUCAO_MASTER dm ON dm.CODIGO = dd.FK_DEVOLUCAO LEFT JOIN PRODUTO pc ON "
    "pc.CODIGO = dd.FK_PRODUTO WHERE dm.SITUACAO = 'F' AND dm.DATA BETWEEN :DI AND :DF /*EMPD*/ GROUP BY 1) u "
    "GROUP BY u.PRD) x JOIN PRODUTO p ON p.CODIGO = x.PRD WHERE 1 = 1 /*FILTRO*/";

// Idle products (with stock, without movement in the period): their columns
// and their last sale or outgoing NF-e over all time, each read through its
// product; the codes go in a batch of bound parameters. Names by subquery, as
// in the movement, so that a group code repeated per company never doubles a
// product.
const char* const Parados =
    "SELECT p.CODIGO AS PROD, p.DESCRICAO, p.CODBARRA, p.UNIDADE, p.GRUPO, p.FK_MARCA, p.ULTFORN, p.GRADE, "
    "p.QTD_ATUAL, p.PR_CUSTO, p.PR_VENDA, p.QTD_MIN, (SELECT FIRST 1 g.DESCRICAO FROM GRUPO g WHERE g.CODIGO = "
    "p.GRUPO ORDER BY CASE WHEN g.EMPRESA = p.EMPRESA THEN 0 ELSE 1 END) AS GRUPO_NOME, (SELECT mc.DESCRICAO "
    "FROM MARCA mc WHERE mc.CODIGO = p.FK_MARCA) AS MARCA_NOME, (SELECT f.RAZAO FROM PESSOA f WHERE f.CODIGO = "
    "p.ULTFORN) AS FORN_NOME, (SELECT MAX(v.DATA_SAIDA) FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = "
    "d.FKVENDA WHERE d.ID_PRODUTO = p.CODIGO AND v.SITUACAO = 'F' /*EMPV*/) AS ULT_VENDA, (SELECT "
    "MAX(m.DATA_EMISSAO) FROM NFE_DETALHE d JOIN NFE_MASTER m ON m.CODIGO = d.FKNFE WHERE d.ID_PRODUTO = "
    "p.CODIGO AND m.SITUACAO = '2' AND m.MOVIMENTO = 'S' AND COALESCE(m.FINALIDADE, '0') <> '3' /*EMPM*/) AS "
    "ULT_NOTA FROM PRODUTO p WHERE p.CODIGO IN (%1)";
constexpr int LoteParados = 200;

Decimal Dec(const TConsulta& q, const char* campo) {
    const TCampo c = q.Campo(QString::fromLatin1(campo));
    return c.EhNulo() ? Decimal() : c.ComoDecimal();
}
int Int(const TConsulta& q, const char* campo) {
    const TCampo c = q.Campo(QString::fromLatin1(campo));
    return c.EhNulo() ? 0 : c.ComoInteiro();
}
QString Txt(const TConsulta& q, const char* campo) { return q.Campo(QString::fromLatin1(campo)).ComoTexto().trimmed(); }
QDate Data(const TConsulta& q, const char* campo) {
    const TCampo c = q.Campo(QString::fromLatin1(campo));
    return c.EhNulo() ? QDate() : c.ComoData();
}
// The later of the last sale and the last outgoing NF-e; invalid when neither.
QDate UltimaData(const TConsulta& q) {
    const QDate venda = Data(q, "ULT_VENDA"), nota = Data(q, "ULT_NOTA");
    return !venda.isValid() ? nota : !nota.isValid() ? venda : std::max(venda, nota);
}
// -1 for a product never sold.
int DiasDesde(const QDate& ultima, const QDate& hoje) { return ultima.isValid() ? static_cast<int>(ultima.daysTo(hoje)) : -1; }

Decimal PercentualDe(const Decimal& parte, const Decimal& total) {
    const Decimal a = total < Zero ? -total : total;
    return a < Minimo ? Decimal() : (parte * Cem).Dividido(total, 4);
}
Decimal ArredondarParaCima(const Decimal& s) {
    if (s <= Zero) return Decimal();
    const Decimal inteiro = s.Truncado(0).ComEscala(0);
    return inteiro < s ? inteiro + Decimal::DeInteiro(1) : inteiro;
}
QString N(const Decimal& v) { return JsonNumero(v); }
QString Letra(QChar c) { return QLatin1Char('"') + c + QLatin1Char('"'); }
// Decimal keys are exact, so a tie is plain equality; ties go by description
// (ordinal, case-sensitive).
bool MaiorChave(const Decimal& a, const Decimal& b, const QString& da, const QString& db) {
    if (a != b) return a > b;
    return da < db;
}
}  // namespace

QString TextoDaBase(TBaseABC base) {
    switch (base) {
    case TBaseABC::baMargem: return QStringLiteral("mrg");
    case TBaseABC::baQuantidade: return QStringLiteral("qtd");
    default: return QStringLiteral("fat");
    }
}

TBaseABC BaseDoTexto(const QString& texto) {
    if (texto == QLatin1String("mrg")) return TBaseABC::baMargem;
    if (texto == QLatin1String("qtd")) return TBaseABC::baQuantidade;
    return TBaseABC::baFaturamento;
}

Decimal TItemABC::MargemPct() const { return PercentualDe(Margem(), Valor); }
Decimal TItemABC::Capital() const { return Estoque <= Zero ? Decimal() : Estoque * CustoUnit; }
Decimal TItemABC::Chave(TBaseABC base) const {
    return base == TBaseABC::baMargem ? Margem() : base == TBaseABC::baQuantidade ? Qtd : Valor;
}

TConsulta TCurvaABC::AbrirConsulta(QString sql, const std::function<void(TConsulta&)>& vincular) const {
    auto emp = [this](const char* coluna) { return FEmpresa > 0 ? QStringLiteral(" AND %1 = :EMP").arg(QLatin1String(coluna)) : QString(); };
    sql.replace(QLatin1String("/*EMPV*/"), emp("v.FKEMPRESA"));
    sql.replace(QLatin1String("/*EMPM*/"), emp("m.FKEMPRESA"));
    sql.replace(QLatin1String("/*EMPD*/"), emp("dm.FKEMPRESA"));
    QString filtro;
    if (FGrupo > 0) filtro += QStringLiteral(" AND p.GRUPO = :GRP");
    if (FMarca > 0) filtro += QStringLiteral(" AND p.FK_MARCA = :MRC");
    if (FFornecedor > 0) filtro += QStringLiteral(" AND p.ULTFORN = :FRN");
    sql.replace(QLatin1String("/*FILTRO*/"), filtro);
    TConsulta q(FConexao, sql);
    auto par = [&q, &sql](const char* nome, auto valor, auto definir) {
        if (sql.contains(QLatin1Char(':') + QLatin1String(nome))) definir(q.Param(QString::fromLatin1(nome)), valor);
    };
    auto inteiro = [](TParametro& p, int v) { p.ComoInteiro(v); };
    auto data = [](TParametro& p, const QDate& v) { p.ComoData(v); };
    par("EMP", FEmpresa, inteiro);
    par("GRP", FGrupo, inteiro);
    par("MRC", FMarca, inteiro);
    par("FRN", FFornecedor, inteiro);
    par("DI", FIni, data);
    par("DF", FFim, data);
    if (vincular) vincular(q);
    q.Abrir();
    return q;
}

void TCurvaABC::LerProduto(const TConsulta& q, TItemABC& it) const {
    it.Descricao = Txt(q, "DESCRICAO");
    it.CodBarra = Txt(q, "CODBARRA");
    it.Unidade = Txt(q, "UNIDADE");
    it.FkGrupo = Int(q, "GRUPO");
    it.FkMarca = Int(q, "FK_MARCA");
    it.FkFornecedor = Int(q, "ULTFORN");
    it.Grupo = Txt(q, "GRUPO_NOME");
    it.Marca = Txt(q, "MARCA_NOME");
    it.Fornecedor = Txt(q, "FORN_NOME");
    it.TemGrade = Txt(q, "GRADE") == QLatin1String("S");
    it.Estoque = Dec(q, "QTD_ATUAL");
    it.CustoUnit = Dec(q, "PR_CUSTO");
    it.PrecoVenda = Dec(q, "PR_VENDA");
    it.QtdMin = Dec(q, "QTD_MIN");
}

void TCurvaABC::Calcular(const TFiltrosABC& f) {
    FEmpresa = f.Empresa;
    FIni = f.Ini;
    FFim = f.Fim;
    FBase = f.Base;
    FGrupo = f.Grupo;
    FMarca = f.Marca;
    FFornecedor = f.Fornecedor;
    FSoEstoque = f.SoEstoque;
    if (f.DiasAlvo > 0) FDiasAlvo = f.DiasAlvo;
    FDias = std::max<qint64>(1, FIni.daysTo(FFim) + 1);
    FItens.clear();
    FSemCustoQtd = 0;
    FSemCustoVl = Decimal();
    const QDateTime inicio = LogInicio(Area, QStringLiteral("calcular"));
    CarregarMovimento();
    CarregarParados();
    if (FSoEstoque)
        for (int i = FItens.size() - 1; i >= 0; --i)
            if (FItens[i].Estoque <= Zero) FItens.removeAt(i);
    Classificar();
    Resumir();
    LerTotaisDoCadastro();
    LerRazao();
    LogFim(Area, QStringLiteral("calcular"), {}, inicio);
    LogInfo(Area, QStringLiteral("curva montada"),
            QStringLiteral("itens=%1 A=%2 B=%3 C=%4 sem giro=%5 base=%6")
                .arg(FItens.size())
                .arg(FClasses[0].Itens)
                .arg(FClasses[1].Itens)
                .arg(FClasses[2].Itens)
                .arg(FClasses[3].Itens)
                .arg(TextoDaBase(FBase)));
    if (FClasses[0].Itens + FClasses[1].Itens + FClasses[2].Itens == 0)
        LogAviso(Area, QStringLiteral("periodo sem venda"),
                 FIni.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + FFim.toString(QStringLiteral("dd/MM/yyyy")));
}

void TCurvaABC::CarregarMovimento() {
    TConsulta q = AbrirConsulta(QString::fromLatin1(Movimento));
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TItemABC it;
        it.Codigo = Int(q, "PROD");
        LerProduto(q, it);
        it.Qtd = Dec(q, "QTD");
        it.Valor = Dec(q, "VALOR");
        it.Custo = Dec(q, "CUSTO");
        it.SemCusto = Int(q, "SEMC") > 0;
        it.DiasSemVenda = 0;
        it.Classe = QLatin1Char('C');
        if (it.SemCusto) {
            ++FSemCustoQtd;
            FSemCustoVl += it.Valor;
        }
        FItens.append(it);
    }
}

// Only the codes of the products with stock are listed; the products that
// moved are left out before their columns, names and last date are read.
void TCurvaABC::CarregarParados() {
    QSet<int> moveram;
    for (const TItemABC& it : FItens) moveram.insert(it.Codigo);
    QList<int> parados;
    {
        TConsulta q = AbrirConsulta(QStringLiteral("SELECT p.CODIGO FROM PRODUTO p WHERE p.QTD_ATUAL > 0 /*FILTRO*/"));
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            if (!moveram.contains(q.Campo(0).ComoInteiro())) parados << q.Campo(0).ComoInteiro();
    }
    if (parados.isEmpty()) return;
    QStringList nomes;
    for (int i = 0; i < LoteParados; ++i) nomes << QStringLiteral(":C%1").arg(i);
    const QString sql = QString::fromLatin1(Parados).arg(nomes.join(QStringLiteral(", ")));
    const QDate hoje = Relogio::Agora().date();
    for (qsizetype inicio = 0; inicio < parados.size(); inicio += LoteParados) {
        // A short last batch repeats its last code, so one statement text serves all.
        TConsulta q = AbrirConsulta(sql, [&](TConsulta& c) {
            for (int i = 0; i < LoteParados; ++i)
                c.Param(QStringLiteral("C%1").arg(i)).ComoInteiro(parados[std::min<qsizetype>(inicio + i, parados.size() - 1)]);
        });
        for (q.Primeiro(); !q.Eof(); q.Proximo()) {
            TItemABC it;
            it.Codigo = Int(q, "PROD");
            LerProduto(q, it);
            it.DiasSemVenda = DiasDesde(UltimaData(q), hoje);
            it.Classe = QLatin1Char('D');
            FItens.append(it);
        }
    }
}

void TCurvaABC::Classificar() {
    FNegativos = 0;
    QList<TItemABC> ranqueados, resto;
    Decimal total;
    for (TItemABC& it : FItens) {
        if (it.DiasSemVenda == 0 && it.Chave(FBase) > Zero) {
            total += it.Chave(FBase);
            ranqueados << it;
        } else {
            it.Classe = QLatin1Char('D');
            it.Acumulado = Decimal();
            if (it.DiasSemVenda == 0) ++FNegativos;
            resto << it;
        }
    }
    const TBaseABC base = FBase;
    std::stable_sort(ranqueados.begin(), ranqueados.end(), [base](const TItemABC& a, const TItemABC& b) {
        return MaiorChave(a.Chave(base), b.Chave(base), a.Descricao, b.Descricao);
    });
    Decimal soma;
    for (int i = 0; i < ranqueados.size(); ++i) {
        TItemABC& it = ranqueados[i];
        soma += it.Chave(FBase);
        it.Acumulado = total > Zero ? (soma * Cem).Dividido(total, 4) : Cem;
        // The item that crosses a cut-off belongs to the next class; the first is always A.
        it.Classe = i == 0 || it.Acumulado <= Decimal::DeInteiro(80) ? QLatin1Char('A')
                    : it.Acumulado <= Decimal::DeInteiro(95)         ? QLatin1Char('B')
                                                                     : QLatin1Char('C');
    }
    std::stable_sort(resto.begin(), resto.end(), [](const TItemABC& a, const TItemABC& b) {
        return MaiorChave(a.Capital(), b.Capital(), a.Descricao, b.Descricao);
    });
    FItens = ranqueados + resto;
}

void TCurvaABC::Resumir() {
    const char letras[] = "ABCD";
    for (int k = 0; k < 4; ++k) FClasses[k] = TResumoClasse{QLatin1Char(letras[k])};
    for (const TItemABC& it : FItens) {
        TResumoClasse& r = FClasses[it.Classe.unicode() - 'A'];
        ++r.Itens;
        r.Qtd += it.Qtd;
        r.Valor += it.Valor;
        r.Custo += it.Custo;
        r.Capital += it.Capital();
        r.Estoque += it.Estoque;
    }
}

void TCurvaABC::LerTotaisDoCadastro() {
    TConsulta q(FConexao, QStringLiteral("SELECT COUNT(*) AS SKU, COALESCE(SUM(QTD_ATUAL * PR_CUSTO), 0) AS CAPITAL FROM PRODUTO "
                                         "WHERE QTD_ATUAL > 0"));
    q.Abrir();
    FSkuTotal = Int(q, "SKU");
    FCapitalTotal = Dec(q, "CAPITAL");
}

void TCurvaABC::LerRazao() {
    FRazao = QStringLiteral("Todas as empresas");
    if (FEmpresa <= 0) return;
    TConsulta q(FConexao, QStringLiteral("SELECT COALESCE(FANTASIA, RAZAO) FROM EMPRESA WHERE CODIGO = :EMP"));
    q.Param(QStringLiteral("EMP")).ComoInteiro(FEmpresa);
    q.Abrir();
    if (!q.Vazia()) FRazao = q.Campo(0).ComoTexto().trimmed();
}

Decimal TCurvaABC::CoberturaDe(const Decimal& qtd, const Decimal& estoque) const {
    if (qtd <= Zero || FDias <= 0) return Decimal::DeInteiro(-1);
    return (estoque * Decimal::DeInteiro(FDias)).Dividido(qtd, 4);
}

Decimal TCurvaABC::Cobertura(const TItemABC& it) const {
    if (it.Qtd <= Zero || FDias <= 0) return Decimal::DeInteiro(-1);
    if (it.Estoque <= Zero) return Decimal();
    return CoberturaDe(it.Qtd, it.Estoque);
}

Decimal TCurvaABC::CoberturaClasse(int k) const { return CoberturaDe(FClasses[k].Qtd, FClasses[k].Estoque); }

Decimal TCurvaABC::CoberturaTotal() const {
    Decimal q, e;
    for (const TResumoClasse& r : FClasses) {
        q += r.Qtd;
        e += r.Estoque;
    }
    return CoberturaDe(q, e);
}

// The supplier's lead time plays no part.
Decimal TCurvaABC::Sugestao(const TItemABC& it) const {
    if (!it.EhAB() || it.Qtd <= Zero || FDias <= 0) return Decimal();
    const Decimal cb = Cobertura(it);
    const bool precisa = (cb >= Zero && cb < Decimal::DeInteiro(FDiasAlvo)) || (it.QtdMin > Zero && it.Estoque <= it.QtdMin);
    if (!precisa) return Decimal();
    const Decimal necessidade = (Decimal::DeInteiro(FDiasAlvo) * it.Qtd).Dividido(Decimal::DeInteiro(FDias), 6);
    Decimal s = necessidade - it.Estoque;
    if (s <= Zero) s = necessidade;
    return ArredondarParaCima(s);
}

QString TCurvaABC::JsonItem(const TItemABC& it) const {
    return QStringLiteral("{i:%1,d:%2,b:%3,u:%4,g:%5,mc:%6,f:%7,fc:%8,")
               .arg(it.Codigo)
               .arg(JsonTexto(it.Descricao), JsonTexto(it.CodBarra), JsonTexto(it.Unidade), JsonTexto(it.Grupo),
                    JsonTexto(it.Marca), JsonTexto(it.Fornecedor))
               .arg(it.FkFornecedor) +
           QStringLiteral("q:%1,v:%2,c:%3,mg:%4,mp:%5,e:%6,cu:%7,pv:%8,qm:%9,")
               .arg(N(it.Qtd), N(it.Valor), N(it.Custo), N(it.Margem()), N(it.MargemPct()), N(it.Estoque), N(it.CustoUnit),
                    N(it.PrecoVenda), N(it.QtdMin)) +
           QStringLiteral("cp:%1,cb:%2,sg:%3,dv:%4,k:%5,ac:%6,sc:%7,gr:%8}")
               .arg(N(it.Capital()), N(Cobertura(it)), N(Sugestao(it)))
               .arg(it.DiasSemVenda)
               .arg(Letra(it.Classe), N(it.Acumulado))
               .arg(it.SemCusto ? 1 : 0)
               .arg(it.TemGrade ? 1 : 0);
}

QString TCurvaABC::JsonPareto() const {
    const int n = FClasses[0].Itens + FClasses[1].Itens + FClasses[2].Itens;
    const int P = std::min(n, MaxPontosPareto);
    QStringList pontos;
    for (int i = 0; i < P; ++i) {
        const int lo = static_cast<int>(static_cast<qint64>(i) * n / P);
        int hi = static_cast<int>(static_cast<qint64>(i + 1) * n / P) - 1;
        hi = std::min(std::max(hi, lo), n - 1);
        Decimal v;
        for (int j = lo; j <= hi; ++j) v += FItens[j].Chave(FBase);
        QString p = QStringLiteral("{v:%1,a:%2,k:%3,n:%4").arg(N(v), N(FItens[hi].Acumulado), Letra(FItens[hi].Classe)).arg(hi - lo + 1);
        if (lo == hi) p += QStringLiteral(",d:") + JsonTexto(FItens[hi].Descricao);
        pontos << p + QLatin1Char('}');
    }
    return QLatin1Char('[') + pontos.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The page filters its list with the same predicates: both change together.
QString TCurvaABC::JsonAlertas() const {
    struct Tipo { const char* f; const char* t; int n = 0; Decimal v; };
    Tipo tipos[] = {{"ruptura", "alto"}, {"critico", "alto"}, {"negativa", "alto"},
                    {"parado", "medio"}, {"excesso", "medio"}, {"semcusto", "info"}};
    const Decimal sete = Decimal::DeInteiro(7), c180 = Decimal::DeInteiro(180);
    for (const TItemABC& it : FItens) {
        const Decimal cb = Cobertura(it);
        const bool ruptura = it.Classe == QLatin1Char('A') && it.Estoque <= Zero;
        auto conta = [](Tipo& t, const Decimal& v) { ++t.n; t.v += v; };
        if (ruptura) conta(tipos[0], it.Valor);
        else if (it.EhAB() && it.Estoque > Zero &&
                 ((it.QtdMin > Zero && it.Estoque <= it.QtdMin) || (cb >= Zero && cb < sete)))
            conta(tipos[1], it.Valor);
        if (it.DiasSemVenda == 0 && it.Valor > Zero && it.Margem() < Zero && !it.SemCusto) conta(tipos[2], it.Margem());
        if (it.Estoque > Zero && (it.DiasSemVenda >= 90 || it.DiasSemVenda == -1)) conta(tipos[3], it.Capital());
        if (it.Classe == QLatin1Char('C') && cb > c180) conta(tipos[4], it.Capital());
        if (it.SemCusto) conta(tipos[5], it.Valor);
    }
    QStringList s;
    for (const Tipo& t : tipos)
        if (t.n > 0)
            s << QStringLiteral("{t:%1,f:%2,n:%3,v:%4}")
                     .arg(JsonTexto(QString::fromLatin1(t.t)), JsonTexto(QString::fromLatin1(t.f)))
                     .arg(t.n)
                     .arg(N(t.v < Zero ? -t.v : t.v));
    return QLatin1Char('[') + s.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString TCurvaABC::JsonCompras() const {
    struct TForn { int Codigo = 0; QString Nome, Itens; int Qtd = 0, SemPreco = 0; Decimal Total; };
    QList<TForn> grupos;
    QHash<int, int> indice;
    for (const TItemABC& it : FItens) {
        const Decimal s = Sugestao(it);
        if (s <= Zero) continue;
        if (!indice.contains(it.FkFornecedor)) {
            indice.insert(it.FkFornecedor, grupos.size());
            grupos.append({it.FkFornecedor, it.Fornecedor.trimmed().isEmpty() ? QStringLiteral("Sem fornecedor no cadastro do produto")
                                                                             : it.Fornecedor});
        }
        TForn& g = grupos[indice.value(it.FkFornecedor)];
        const Decimal t = s * it.CustoUnit;
        if (!g.Itens.isEmpty()) g.Itens += QLatin1Char(',');
        g.Itens += QStringLiteral("{i:%1,d:%2,u:%3,k:%4,e:%5,qm:%6,cb:%7,s:%8,cu:%9,")
                       .arg(it.Codigo)
                       .arg(JsonTexto(it.Descricao), JsonTexto(it.Unidade), Letra(it.Classe), N(it.Estoque), N(it.QtdMin),
                            N(Cobertura(it)), N(s), N(it.CustoUnit)) +
                   QStringLiteral("t:%1,sc:%2}").arg(N(t)).arg(it.CustoUnit <= Zero ? 1 : 0);
        ++g.Qtd;
        if (it.CustoUnit <= Zero) ++g.SemPreco;
        g.Total += t;
    }
    std::stable_sort(grupos.begin(), grupos.end(), [](const TForn& a, const TForn& b) { return a.Total > b.Total; });
    QStringList s;
    for (const TForn& g : grupos)
        s << QStringLiteral("{fc:%1,f:%2,n:%3,nsc:%4,t:%5,it:[%6]}").arg(g.Codigo).arg(JsonTexto(g.Nome)).arg(g.Qtd).arg(g.SemPreco).arg(N(g.Total), g.Itens);
    return QLatin1Char('[') + s.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString TCurvaABC::JsonOpcoes() const {
    auto lista = [this](const char* sql) {
        TConsulta q(FConexao, QString::fromLatin1(sql));
        q.Abrir();
        QStringList s;
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            s << QStringLiteral("{c:%1,n:%2}").arg(q.Campo(0).ComoInteiro()).arg(JsonTexto(q.Campo(1).ComoTexto().trimmed()));
        return QLatin1Char('[') + s.join(QLatin1Char(',')) + QLatin1Char(']');
    };
    return QStringLiteral("{empresas:") + lista("SELECT e.CODIGO, COALESCE(e.FANTASIA, e.RAZAO) AS NOME FROM EMPRESA e ORDER BY 2") +
           QStringLiteral(",grupos:") +
           lista("SELECT DISTINCT g.CODIGO, g.DESCRICAO FROM GRUPO g WHERE EXISTS (SELECT 1 FROM PRODUTO p "
                 "WHERE p.GRUPO = g.CODIGO AND p.GRUPO > 0) ORDER BY 2") +
           QStringLiteral(",marcas:") +
           lista("SELECT m.CODIGO, m.DESCRICAO FROM MARCA m WHERE EXISTS (SELECT 1 FROM PRODUTO p "
                 "WHERE p.FK_MARCA = m.CODIGO AND p.FK_MARCA > 0) ORDER BY 2") +
           QStringLiteral(",fornecedores:") +
           lista("SELECT f.CODIGO, COALESCE(NULLIF(TRIM(f.RAZAO), ''), f.FANTASIA) AS NOME FROM PESSOA f WHERE EXISTS "
                 "(SELECT 1 FROM PRODUTO p WHERE p.ULTFORN = f.CODIGO AND p.ULTFORN > 0) ORDER BY 2") +
           QLatin1Char('}');
}

QString TCurvaABC::Json() const {
    const TResumoClasse &A = FClasses[0], &B = FClasses[1], &C = FClasses[2], &D = FClasses[3];
    const Decimal fat = A.Valor + B.Valor + C.Valor;
    const Decimal mrg = fat - (A.Custo + B.Custo + C.Custo);
    QString s;
    s.reserve(65536);
    s += QStringLiteral("{empresa:%1,emp:%2,ini:%3,fim:%4,dias:%5,base:\"%6\",alvo:%7,corteA:80,corteB:95,parado:90,excesso:180,")
             .arg(JsonTexto(FRazao))
             .arg(FEmpresa)
             .arg(JsonData(FIni), JsonData(FFim))
             .arg(FDias)
             .arg(TextoDaBase(FBase))
             .arg(FDiasAlvo);
    s += QStringLiteral("filtros:{grupo:%1,marca:%2,forn:%3,estoque:%4},").arg(FGrupo).arg(FMarca).arg(FFornecedor).arg(FSoEstoque ? 1 : 0);
    s += QStringLiteral("tot:{fat:%1,mrg:%2,mp:%3,qtd:%4,sku:%5,semGiro:%6,")
             .arg(N(fat), N(mrg), N(PercentualDe(mrg, fat)), N(A.Qtd + B.Qtd + C.Qtd))
             .arg(A.Itens + B.Itens + C.Itens)
             .arg(D.Itens);
    s += QStringLiteral("cap:%1,capTotal:%2,skuTotal:%3,capParado:%4,cob:%5},")
             .arg(N(A.Capital + B.Capital + C.Capital + D.Capital), N(FCapitalTotal))
             .arg(FSkuTotal)
             .arg(N(C.Capital + D.Capital), N(CoberturaTotal()));
    s += QStringLiteral("classes:[");
    for (int k = 0; k < 4; ++k) {
        const TResumoClasse& r = FClasses[k];
        if (k) s += QLatin1Char(',');
        s += QStringLiteral("{k:%1,sku:%2,q:%3,v:%4,mg:%5,mp:%6,cp:%7,cb:%8}")
                 .arg(Letra(r.Classe))
                 .arg(r.Itens)
                 .arg(N(r.Qtd), N(r.Valor), N(r.Valor - r.Custo), N(PercentualDe(r.Valor - r.Custo, r.Valor)), N(r.Capital),
                      N(CoberturaClasse(k)));
    }
    s += QStringLiteral("],pareto:") + JsonPareto() + QStringLiteral(",alertas:") + JsonAlertas() + QStringLiteral(",compras:") +
         JsonCompras() + QStringLiteral(",opcoes:") + JsonOpcoes() + QStringLiteral(",itens:[");
    int ranqueados = 0, parados = 0, mostrados = 0;
    for (const TItemABC& it : FItens) {
        if (it.Classe == QLatin1Char('D')) {
            if (++parados > MaxItensParados) break;
        } else if (++ranqueados > MaxItensRanqueados) {
            continue;
        }
        if (mostrados++) s += QLatin1Char(',');
        s += JsonItem(it);
    }
    s += QStringLiteral("],qualidade:{semCusto:%1,semCustoVl:%2,negativos:%3,mostrados:%4,total:%5}}")
             .arg(FSemCustoQtd)
             .arg(N(FSemCustoVl))
             .arg(FNegativos)
             .arg(mostrados)
             .arg(FItens.size());
    return s;
}

QList<TLinhaSugestao> TCurvaABC::SugestaoCompra(int fornecedor) const {
    QList<TLinhaSugestao> linhas;
    for (const TItemABC& it : FItens) {
        if (fornecedor >= 0 && it.FkFornecedor != fornecedor) continue;
        const Decimal s = Sugestao(it);
        if (s <= Zero) continue;
        linhas.append({it.Codigo, it.Descricao, it.Unidade, QString(it.Classe),
                       it.Fornecedor.trimmed().isEmpty() ? QStringLiteral("Sem fornecedor no cadastro") : it.Fornecedor, it.Estoque,
                       it.QtdMin, Cobertura(it), s, it.CustoUnit, s * it.CustoUnit});
    }
    return linhas;
}

TConsulta TCurvaABC::CarregarGrade(int produto) const {
    TConsulta q(FConexao, QStringLiteral(
                              "SELECT COALESCE(gp.TAMANHO, '') AS TAMANHO, COALESCE(gp.COR, '') AS COR, "
                              "COALESCE(gp.CODBARRAS, '') AS CODBARRAS, COALESCE(gp.QTD, 0) AS SALDO, "
                              "COALESCE(SUM(CASE WHEN v.CODIGO IS NOT NULL THEN d.QTD END), 0) AS VENDIDO, "
                              "COALESCE(SUM(CASE WHEN v.CODIGO IS NOT NULL THEN d.TOTAL END), 0) AS VALOR "
                              "FROM PRODUTO_GRADE gp LEFT JOIN VENDAS_DETALHE d ON d.FK_GRADE = gp.CODIGO "
                              "LEFT JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA AND v.SITUACAO = 'F' "
                              "AND v.DATA_SAIDA BETWEEN :DI AND :DF WHERE gp.FK_PRODUTO = :PRD GROUP BY 1, 2, 3, 4 ORDER BY 1, 2"));
    q.Param(QStringLiteral("DI")).ComoData(FIni);
    q.Param(QStringLiteral("DF")).ComoData(FFim);
    q.Param(QStringLiteral("PRD")).ComoInteiro(produto);
    q.Abrir();
    return q;
}

TPeriodoABC DefinirPeriodoABC(const QString& preset, const QDate& ini, const QDate& fim, const QDate& hoje) {
    const QDate inicioMes(hoje.year(), hoje.month(), 1);
    TPeriodoABC p{preset, inicioMes, hoje};
    if (preset == QLatin1String("mesant")) {
        p.Ini = inicioMes.addMonths(-1);
        p.Fim = inicioMes.addDays(-1);
    } else if (preset == QLatin1String("trim")) {
        p.Ini = inicioMes.addMonths(-2);
    } else if (preset == QLatin1String("sem")) {
        p.Ini = inicioMes.addMonths(-5);
    } else if (preset == QLatin1String("ano")) {
        p.Ini = QDate(hoje.year(), 1, 1);
    } else if (preset == QLatin1String("livre") && ini.isValid() && fim.isValid()) {
        p.Ini = ini;
        p.Fim = fim;
    } else {
        p.Preset = QStringLiteral("mes");
    }
    if (p.Ini > p.Fim) std::swap(p.Ini, p.Fim);
    return p;
}
