#include "registers/CadastrosFinanceiros.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"

namespace {
const QString kFalta = QStringLiteral("Falta preencher");
const QString kCadastros = QStringLiteral("Cadastros");

// The search condition and order of a register's list; typed values go as parameters.
struct TColunaBusca {
    const char* coluna;
    enum { Numero, Texto, Igual } tipo;
};

void MontarLista(TConsulta& q, const QString& select, const QList<TColunaBusca>& colunas, const TFiltroCadastro& f) {
    const int indice = f.Coluna >= 0 && f.Coluna < colunas.size() ? f.Coluna : 0;
    const TColunaBusca& c = colunas[indice];
    const QString coluna = QLatin1String(c.coluna);
    const QString busca = f.Busca.trimmed();
    QString onde;
    QVariant valor;
    if (!busca.isEmpty()) {
        if (c.tipo == TColunaBusca::Numero) {
            bool ok = false;
            const qlonglong n = busca.toLongLong(&ok);
            onde = ok ? coluna + QStringLiteral(" = :BUSCA") : QStringLiteral("1 = 0");
            valor = n;
        } else if (c.tipo == TColunaBusca::Igual) {
            onde = QStringLiteral("UPPER(TRIM(") + coluna + QStringLiteral(")) = :BUSCA");
            valor = busca.toUpper();
        } else {
            onde = QStringLiteral("UPPER(") + coluna +
                   (f.PorParte ? QStringLiteral(") CONTAINING :BUSCA") : QStringLiteral(") STARTING WITH :BUSCA"));
            valor = busca.toUpper();
        }
    }
    q.DefinirSQL(select + (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde) + QStringLiteral(" ORDER BY ") +
                 coluna + (f.Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    if (valor.isValid() && onde != QLatin1String("1 = 0")) q.Param(QStringLiteral("BUSCA")) = valor;
}

QVariant TextoOuNulo(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); }
}  // namespace

// ---------------------------------------------------------------- accounts

void PrepararListaContas(TConsulta& q, const TFiltroCadastro& f) {
    MontarLista(q,
                QStringLiteral("SELECT c.CODIGO, c.DESCRICAO, c.TIPO, CASE c.SITUACAO WHEN 'A' THEN 'ABERTO' "
                               "WHEN 'F' THEN 'FECHADO' ELSE '' END AS SITUACAO, u.LOGIN AS USUARIO FROM CONTAS c "
                               "LEFT JOIN USUARIOS u ON u.CODIGO = c.ID_USUARIO"),
                {{"c.CODIGO", TColunaBusca::Numero}, {"c.DESCRICAO", TColunaBusca::Texto}, {"c.TIPO", TColunaBusca::Igual}}, f);
}

const QStringList& NomesDosTiposDeConta() {
    static const QStringList n{QStringLiteral("BANCO"), QStringLiteral("CAIXA"), QStringLiteral("SUBCAIXA"), QStringLiteral("COFRE")};
    return n;
}
const QStringList& ChavesDosTiposDeConta() {
    static const QStringList c{QStringLiteral("B"), QStringLiteral("X"), QStringLiteral("S"), QStringLiteral("C")};
    return c;
}

TRecusa PodeAlterarConta(int codigo) {
    if (codigo == 1) return TRecusa::DeErro(QString::fromUtf8("Não é permitido alterar o caixa geral!"));
    return TRecusa();
}

TContaEditada LerConta(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DESCRICAO, TIPO, ATIVO FROM CONTAS WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    TContaEditada c;
    if (q.Vazia()) return c;
    c.Codigo = q.Campo(0).ComoInteiro();
    c.Descricao = q.Campo(1).ComoTexto().trimmed();
    c.Tipo = q.Campo(2).ComoTexto().trimmed();
    if (!q.Campo(3).EhNulo()) c.Ativo = q.Campo(3).ComoTexto().trimmed() != QLatin1String("N");
    return c;
}

TRecusa GravarConta(TDados& d, TContaEditada& c) {
    if (c.Descricao.trimmed().isEmpty()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Descrição!"), QStringLiteral("DESCRICAO"));
    const bool nova = c.Codigo <= 0;
    int codigo = c.Codigo;
    d.GravarAtomico(QStringLiteral("cadastro de conta"), [&] {
        if (nova) codigo = d.Numerador(QStringLiteral("CONTAS"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        const QString ativo = c.Ativo ? QStringLiteral(", ATIVO = :ATIVO") : QString();
        TConsulta q(d.Conexao, nova ? QStringLiteral("INSERT INTO CONTAS (CODIGO, EMPRESA, DESCRICAO, TIPO%1) VALUES "
                                                     "(:CODIGO, :EMPRESA, :DESCRICAO, :TIPO%2)")
                                          .arg(c.Ativo ? QStringLiteral(", ATIVO") : QString(),
                                               c.Ativo ? QStringLiteral(", :ATIVO") : QString())
                                    : QStringLiteral("UPDATE CONTAS SET DESCRICAO = :DESCRICAO, TIPO = :TIPO%1 WHERE CODIGO = :CODIGO")
                                          .arg(ativo));
        q.Param(QStringLiteral("CODIGO")) = codigo;
        if (nova) q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
        q.Param(QStringLiteral("DESCRICAO")) = c.Descricao.trimmed().toUpper().left(40);
        q.Param(QStringLiteral("TIPO")) = TextoOuNulo(c.Tipo);
        if (c.Ativo) q.Param(QStringLiteral("ATIVO")) = *c.Ativo ? QStringLiteral("S") : QStringLiteral("N");
        q.Executar();
    });
    c.Codigo = codigo;
    LogInfo(kCadastros, QStringLiteral("contas"), QStringLiteral("gravada %1 - %2").arg(codigo).arg(c.Descricao.trimmed().toUpper()));
    return TRecusa();
}

// ---------------------------------------------------------------- chart of accounts

void PrepararListaPlano(TConsulta& q, const TFiltroCadastro& f) {
    TFiltroCadastro semParte = f;
    semParte.PorParte = false;  // the chart's search is always by the start of the name
    MontarLista(q, QStringLiteral("SELECT CODIGO, DESCRICAO, DC FROM PLANO"),
                {{"CODIGO", TColunaBusca::Numero}, {"DESCRICAO", TColunaBusca::Texto}, {"DC", TColunaBusca::Igual}}, semParte);
}

const QStringList& ChavesDosGruposDre() {
    static const QStringList c{QString(), QStringLiteral("REC"), QStringLiteral("DED"), QStringLiteral("CMV"), QStringLiteral("DOP"),
                               QStringLiteral("DFI"), QStringLiteral("RFI"), QStringLiteral("IRP"), QStringLiteral("NAO")};
    return c;
}
const QStringList& NomesDosGruposDre() {
    static const QStringList n{QString::fromUtf8("(sem grupo)"),
                               QStringLiteral("Receita operacional"),
                               QString::fromUtf8("Dedução da receita bruta"),
                               QStringLiteral("Custo da mercadoria vendida"),
                               QStringLiteral("Despesa operacional"),
                               QStringLiteral("Despesa financeira"),
                               QStringLiteral("Receita financeira"),
                               QString::fromUtf8("Provisão para IRPJ / CSLL"),
                               QString::fromUtf8("Não entra na DRE")};
    return n;
}
const QStringList& ChavesDosSubgruposDre() {
    static const QStringList c{QString(), QStringLiteral("VENDAS"), QStringLiteral("ADMINISTRATIVAS"), QStringLiteral("GERAIS")};
    return c;
}
const QStringList& NomesDosSubgruposDre() {
    static const QStringList n{QString::fromUtf8("(não se aplica)"), QStringLiteral("Despesas com vendas"),
                               QStringLiteral("Administrativas"), QStringLiteral("Gerais")};
    return n;
}

TPlanoEditado LerPlano(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, CONTA_COMPLETA, DC, DESCRICAO, GRUPO_DRE, SUBGRUPO_DRE FROM PLANO "
                                          "WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    TPlanoEditado p;
    if (q.Vazia()) return p;
    p.Codigo = q.Campo(0).ComoInteiro();
    p.ContaCompleta = q.Campo(1).ComoTexto().trimmed();
    p.Dc = q.Campo(2).ComoTexto().trimmed();
    p.Descricao = q.Campo(3).ComoTexto().trimmed();
    p.GrupoDre = q.Campo(4).ComoTexto().trimmed();
    p.SubgrupoDre = q.Campo(5).ComoTexto().trimmed();
    return p;
}

TRecusa GravarPlano(TDados& d, TPlanoEditado& p) {
    if (p.Descricao.trimmed().isEmpty()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Descrição!"), QStringLiteral("DESCRICAO"));
    // DC is required by the table: a new account without a choice is a debit, as the form starts.
    const QString dc = p.Dc.trimmed().isEmpty() ? QStringLiteral("D") : p.Dc.trimmed().toUpper().left(1);
    // The subgroup only splits operating expenses.
    const QString subgrupo = p.GrupoDre == QLatin1String("DOP") ? p.SubgrupoDre.trimmed() : QString();
    const bool novo = p.Codigo <= 0;
    int codigo = p.Codigo;
    d.GravarAtomico(QStringLiteral("cadastro do plano de contas"), [&] {
        if (novo) codigo = d.Numerador(QStringLiteral("PLANO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        TConsulta q(d.Conexao, novo ? QStringLiteral("INSERT INTO PLANO (CODIGO, CONTA_COMPLETA, DC, DESCRICAO, GRUPO_DRE, "
                                                     "SUBGRUPO_DRE) VALUES (:CODIGO, :CONTA, :DC, :DESCRICAO, :GRUPO, :SUBGRUPO)")
                                    : QStringLiteral("UPDATE PLANO SET CONTA_COMPLETA = :CONTA, DC = :DC, DESCRICAO = :DESCRICAO, "
                                                     "GRUPO_DRE = :GRUPO, SUBGRUPO_DRE = :SUBGRUPO WHERE CODIGO = :CODIGO"));
        q.Param(QStringLiteral("CODIGO")) = codigo;
        q.Param(QStringLiteral("CONTA")) = TextoOuNulo(p.ContaCompleta.left(30));
        q.Param(QStringLiteral("DC")) = dc;
        q.Param(QStringLiteral("DESCRICAO")) = p.Descricao.trimmed().left(100);
        q.Param(QStringLiteral("GRUPO")) = TextoOuNulo(p.GrupoDre);
        q.Param(QStringLiteral("SUBGRUPO")) = TextoOuNulo(subgrupo);
        q.Executar();
    });
    p.Codigo = codigo;
    p.Dc = dc;
    LogInfo(kCadastros, QStringLiteral("plano de contas"), QStringLiteral("gravado %1 - %2").arg(codigo).arg(p.Descricao.trimmed()));
    return TRecusa();
}
