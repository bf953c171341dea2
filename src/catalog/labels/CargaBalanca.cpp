#include "catalog/labels/CargaBalanca.h"

#include <QHash>

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/TextoAnsi.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <QFile>
#include <algorithm>

QStringList ModelosDeBalanca() {
    return {QStringLiteral("modFilizola"),    QStringLiteral("modToledo"),         QStringLiteral("modUrano"),
            QStringLiteral("modUranoS"),      QStringLiteral("modToledoMGV5"),     QStringLiteral("modToledoMGV6"),
            QStringLiteral("modToledoMGV7"),  QStringLiteral("modUranoURF32"),     QStringLiteral("modRamuza"),
            QStringLiteral("modToledoMGV5Ver1"), QStringLiteral("modTriunfoRdc429")};
}

QString NomeDoModeloDeBalanca(const QString& modelo) {
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("modFilizola"), QStringLiteral("Filizola")},
        {QStringLiteral("modToledo"), QStringLiteral("Toledo")},
        {QStringLiteral("modUrano"), QStringLiteral("Urano")},
        {QStringLiteral("modUranoS"), QStringLiteral("Urano S")},
        {QStringLiteral("modToledoMGV5"), QStringLiteral("Toledo MGV5")},
        {QStringLiteral("modToledoMGV6"), QStringLiteral("Toledo MGV6")},
        {QStringLiteral("modToledoMGV7"), QStringLiteral("Toledo MGV7")},
        {QStringLiteral("modUranoURF32"), QStringLiteral("Urano URF32")},
        {QStringLiteral("modRamuza"), QStringLiteral("Ramuza")},
        {QStringLiteral("modToledoMGV5Ver1"), QStringLiteral("Toledo MGV5 versão 1")},
        {QStringLiteral("modTriunfoRdc429"), QStringLiteral("Triunfo RDC 429")},
    };
    return nomes.value(modelo, modelo);
}

int ModeloPadraoDeBalanca() {
    const QStringList m = ModelosDeBalanca();
    for (int i = 0; i < m.size(); ++i)
        if (m[i].contains(QLatin1String("ToledoMGV7"))) return i;
    return 0;
}

bool ModeloGeraItensMgv(const QString& modelo) { return modelo.contains(QLatin1String("ToledoMGV")); }

QString PrefixoDaEtiquetaBalanca(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select PREFIXO_BALANCA from VENDAS_PARAMETROS where EMPRESA = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    const QString p = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    bool ok = false;
    p.toInt(&ok);
    return p.isEmpty() || !ok ? QStringLiteral("2") : p;
}

namespace {
int PluValido(const QString& t) {
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && n >= 1 && n <= 999999 ? static_cast<int>(n) : -1;
}
QString Zeros(qint64 v, int largura) { return QString::number(v).rightJustified(largura, QLatin1Char('0')); }
QString Espacos(const QString& t, int largura) { return t.left(largura).leftJustified(largura, QLatin1Char(' ')); }
// A nutrition value rounded to the nearest whole number.
qint64 Inteiro(const Decimal& v) { return v.Arredondado(0).ParaTexto().toLongLong(); }
}  // namespace

int PluDoProduto(const TProdutoBalanca& p, const QString& prefixo) {
    const QString barras = p.CodBarra.trimmed();
    if (!barras.isEmpty() && barras.size() <= 6)
        if (const int plu = PluValido(barras); plu > 0) return plu;
    const QString balanca = p.PrefixoBalanca.trimmed();
    if (!balanca.isEmpty()) {
        QString resto = balanca;
        if (balanca.size() > prefixo.size() && balanca.startsWith(prefixo)) resto = balanca.mid(prefixo.size());
        else if (balanca.size() > 1) resto = balanca.mid(1);
        if (const int plu = PluValido(resto); plu > 0) return plu;
    }
    if (p.Codigo >= 1 && p.Codigo <= 999999) return p.Codigo;
    return -1;
}

Decimal PrecoDaCarga(const TProdutoBalanca& p, const QDate& hoje) {
    if (p.PrecoPromo > Decimal() && p.InicioPromocao.isValid() && p.FimPromocao.isValid() && hoje >= p.InicioPromocao &&
        hoje <= p.FimPromocao)
        return p.PrecoPromo;
    return p.PrVenda;
}

QString LinhaItensMgv(const TProdutoBalanca& p, int plu, const Decimal& preco) {
    const qint64 centavos = (preco * Decimal::DeInteiro(100)).Arredondado(0).ParaTexto().toLongLong();
    if (centavos > 999999 || centavos < 0) return {};
    const QString tipo = p.Unidade.trimmed().toUpper() == QLatin1String("KG") ? QStringLiteral("011") : QStringLiteral("010");
    // A line break in the description would split the fixed-width record.
    const QString descricao = SemCaracteresDeControle(p.Descricao);
    return tipo + Zeros(plu, 6) + Zeros(centavos, 6) + p.ValidadeBal.left(3).rightJustified(3, QLatin1Char('0')) +
           Espacos(descricao.mid(0, 25), 25) + Espacos(descricao.mid(25, 25), 25) + QStringLiteral("000000") +
           QStringLiteral("000") + QStringLiteral("0000") + QStringLiteral("1") + QStringLiteral("1") +
           QStringLiteral("0000") + QStringLiteral("000000000000") + QStringLiteral("00000000000") + QStringLiteral("0") +
           QStringLiteral("00");
}

QString LinhaNutricionalMgv(const TProdutoBalanca& p, int plu) {
    QString s = Zeros(plu, 6);
    for (const Decimal* v : {&p.Calorias, &p.Carboidratos, &p.Proteinas, &p.Gorduras, &p.GorduraSat, &p.GorduraTrans,
                             &p.Fibras, &p.Sodio, &p.Porcao})
        s += Zeros(std::max<qint64>(0, Inteiro(*v)), 6).right(6);
    return s + Espacos(SemCaracteresDeControle(p.MedidaCaseira.trimmed()), 30);
}

QList<TProdutoBalanca> ProdutosDaCarga(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral(
                               "select CODIGO, CODBARRA, PREFIXO_BALANCA, DESCRICAO, UNIDADE, PR_VENDA, PRECO_PROMO_VAREJO, "
                               "INICIO_PROMOCAO, FIM_PROMOCAO, VALIDADE_BAL, CALORIAS, CARBOIDRATOS, PROTEINAS, GORDURAS, "
                               "GORDURA_SAT, GORDURA_TRANS, FIBRAS, SODIO, PORCAO, MEDIDA_CASEIRA from PRODUTO "
                               "where PREFIXO_BALANCA is not null and PREFIXO_BALANCA <> '' order by 1"));
    q.Abrir();
    QList<TProdutoBalanca> r;
    auto dec = [&](int i) { return q.Campo(i).EhNulo() ? Decimal() : q.Campo(i).ComoDecimal(); };
    for (; !q.Eof(); q.Proximo()) {
        TProdutoBalanca p;
        p.Codigo = q.Campo(0).ComoInteiro();
        p.CodBarra = q.Campo(1).ComoTexto();
        p.PrefixoBalanca = q.Campo(2).ComoTexto();
        p.Descricao = q.Campo(3).ComoTexto();
        p.Unidade = q.Campo(4).ComoTexto();
        p.PrVenda = dec(5);
        p.PrecoPromo = dec(6);
        p.InicioPromocao = q.Campo(7).ComoData();
        p.FimPromocao = q.Campo(8).ComoData();
        p.ValidadeBal = q.Campo(9).EhNulo() ? QString() : QString::number(q.Campo(9).ComoInteiro());
        p.Calorias = dec(10);
        p.Carboidratos = dec(11);
        p.Proteinas = dec(12);
        p.Gorduras = dec(13);
        p.GorduraSat = dec(14);
        p.GorduraTrans = dec(15);
        p.Fibras = dec(16);
        p.Sodio = dec(17);
        p.Porcao = dec(18);
        p.MedidaCaseira = q.Campo(19).ComoTexto();
        r.append(std::move(p));
    }
    return r;
}

namespace {
void Gravar(const QString& arquivo, const QString& texto) {
    QFile f(arquivo);
    const QByteArray bytes = ParaWindows1252(texto);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw Excecao(QString::fromUtf8("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
}
}  // namespace

void GerarNutricionalMgv(const QList<TProdutoBalanca>& produtos, const QString& prefixo, const QString& arquivo) {
    QString texto;
    for (const TProdutoBalanca& p : produtos)
        if (const int plu = PluDoProduto(p, prefixo); plu > 0) texto += LinhaNutricionalMgv(p, plu) + QStringLiteral("\r\n");
    Gravar(arquivo, texto);
}

TResultadoCarga GerarCargaMgv(TDados& d, const QString& pasta, bool nutricional, const QDate& hoje) {
    const QString prefixo = PrefixoDaEtiquetaBalanca(d);
    const QList<TProdutoBalanca> produtos = ProdutosDaCarga(d);
    TResultadoCarga r;
    r.Arquivo = QDir(pasta).filePath(QStringLiteral("itensmgv.txt"));
    QString texto;
    texto.reserve(static_cast<qsizetype>(produtos.size()) * 115);
    for (const TProdutoBalanca& p : produtos) {
        const int plu = PluDoProduto(p, prefixo);
        if (plu < 0) {
            ++r.Ignorados;
            continue;
        }
        const QString linha = LinhaItensMgv(p, plu, PrecoDaCarga(p, hoje));
        if (linha.isEmpty()) {
            r.PrecoAlto << QStringLiteral("%1 - %2").arg(p.Codigo).arg(p.Descricao.trimmed());
            continue;
        }
        texto += linha;
        texto += QStringLiteral("\r\n");
        ++r.Incluidos;
    }
    Gravar(r.Arquivo, texto);
    if (nutricional) GerarNutricionalMgv(produtos, prefixo, QDir(pasta).filePath(QStringLiteral("Nutricionaismgv.txt")));
    LogInfo(QStringLiteral("Estoque"), QStringLiteral("carga da balanca gerada"),
            QStringLiteral("incluidos=%1 ignorados=%2 preco_alto=%3").arg(r.Incluidos).arg(r.Ignorados).arg(r.PrecoAlto.size()));
    return r;
}

QString MensagemDaCarga(const TResultadoCarga& r) {
    QString m = QString::fromUtf8("Arquivo gerado com sucesso!%1%2 produto(s) incluído(s) na carga.")
                    .arg(QStringLiteral("\r\n"))
                    .arg(r.Incluidos);
    if (r.Ignorados > 0)
        m += QStringLiteral("\r\n") +
             QString::fromUtf8("%1 produto(s) ignorado(s): sem PLU válido (sem Cód. Barras, Cód. Balança nem Código "
                               "utilizável).")
                 .arg(r.Ignorados) +
             QStringLiteral("\r\n") + QString::fromUtf8("Clique em \"Diagnóstico\" para ver a lista completa.");
    if (!r.PrecoAlto.isEmpty())
        m += QStringLiteral("\r\n") +
             QString::fromUtf8("%1 produto(s) fora da carga: preço de R$ 10.000,00 ou mais não cabe no campo de "
                               "preço da balança: %2.")
                 .arg(r.PrecoAlto.size())
                 .arg(r.PrecoAlto.join(QStringLiteral("; ")));
    return m;
}

QString PrepararPastaDaCarga(const QString& texto, QString& erro, QString& tituloErro) {
    QString pasta = texto.trimmed();
    while (pasta.size() > 1 && (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')))) pasta.chop(1);
    erro.clear();
    if (pasta.isEmpty()) {
        tituloErro = QStringLiteral("Falta preencher");
        erro = QString::fromUtf8("Informe a pasta onde os arquivos serão gerados.");
        return {};
    }
    if (!QDir().mkpath(pasta)) {
        tituloErro = QStringLiteral("Falha");
        erro = QString::fromUtf8("Não foi possível criar a pasta: ") + pasta;
        return {};
    }
    return pasta;
}

QList<TLinhaDiagnostico> DiagnosticoDaCarga(TDados& d, const QDate& hoje) {
    const QString prefixo = PrefixoDaEtiquetaBalanca(d);
    TConsulta q(d.Conexao, QStringLiteral(
                               "select CODIGO, DESCRICAO, PRODUTO_PESADO, PREFIXO_BALANCA, CODBARRA, UNIDADE, PR_VENDA, "
                               "PRECO_PROMO_VAREJO, INICIO_PROMOCAO, FIM_PROMOCAO from PRODUTO where PRODUTO_PESADO = 'S' "
                               "or (PREFIXO_BALANCA is not null and PREFIXO_BALANCA <> '')"));
    q.Abrir();
    QList<TLinhaDiagnostico> r;
    for (; !q.Eof(); q.Proximo()) {
        TLinhaDiagnostico l;
        l.Codigo = q.Campo(0).ComoInteiro();
        l.Descricao = q.Campo(1).ComoTexto().trimmed();
        l.Pesado = q.Campo(2).ComoTexto().trimmed();
        l.CodBalanca = q.Campo(3).ComoTexto().trimmed();
        l.CodBarras = q.Campo(4).ComoTexto().trimmed();
        l.Unidade = q.Campo(5).ComoTexto().trimmed();
        TProdutoBalanca p;
        p.Codigo = l.Codigo;
        p.CodBarra = l.CodBarras;
        p.PrefixoBalanca = l.CodBalanca;
        p.PrVenda = q.Campo(6).EhNulo() ? Decimal() : q.Campo(6).ComoDecimal();
        p.PrecoPromo = q.Campo(7).EhNulo() ? Decimal() : q.Campo(7).ComoDecimal();
        p.InicioPromocao = q.Campo(8).ComoData();
        p.FimPromocao = q.Campo(9).ComoData();
        if (l.CodBalanca.isEmpty())
            l.Situacao = QStringLiteral("FORA: sem Cod. Balanca no cadastro (aba Balanca)");
        else if (PluDoProduto(p, prefixo) < 0)
            l.Situacao = QStringLiteral("FORA: sem PLU valido");
        else if (LinhaItensMgv(p, 1, PrecoDaCarga(p, hoje)).isEmpty())
            l.Situacao = QStringLiteral("FORA: preco de R$ 10.000,00 ou mais");
        else if (!l.CodBarras.isEmpty() && l.CodBarras.size() <= 6)
            l.Situacao = QStringLiteral("ENTRA (PLU = Cod. Barras)");
        else
            l.Situacao = QStringLiteral("ENTRA (PLU do Cod. Balanca)");
        r.append(l);
    }
    std::sort(r.begin(), r.end(), [](const TLinhaDiagnostico& a, const TLinhaDiagnostico& b) {
        return a.Situacao != b.Situacao ? a.Situacao < b.Situacao : a.Codigo < b.Codigo;
    });
    return r;
}
