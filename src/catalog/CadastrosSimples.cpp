/*
 * Lists, reads, creates and saves rows of four small tables through one set of functions, steered
 * by a table of definitions rather than by a class per register. Each function takes the
 * register's type, looks up its definition and builds the SQL from the fixed names there, while
 * typed values travel as query parameters. Editing starts with a blank record or one read by code,
 * and the save then uses the record's Novo flag to choose between insert and update. Groups differ
 * from the rest in that their rows are read and written by company as well as by code.
 */
#include "catalog/CadastrosSimples.h"

#include "catalog/ListaProdutos.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

const TDefinicaoCadastro& Definicao(TTipoCadastro tipo) {
    // The rows must stay in the order of TTipoCadastro, because the enum value is the index: Marca
    // is 2 and picks the third row. A new type needs its row at the same position.
    static const TDefinicaoCadastro kDefinicoes[] = {
        {QStringLiteral("GRUPO"), QStringLiteral("Grupos"),
         QStringLiteral("Os grupos dos produtos: localize, cadastre e altere."), QString::fromUtf8("Código"), true, false,
         true, 35},
        {QStringLiteral("UNIDADE"), QStringLiteral("Unidades"),
         QStringLiteral("As unidades de medida dos produtos: localize, cadastre e altere."), QStringLiteral("Sigla"), false,
         true, false, 30},
        {QStringLiteral("MARCA"), QStringLiteral("Marcas"), QStringLiteral("As marcas dos produtos: localize, cadastre e altere."),
         QString::fromUtf8("Código"), true, false, true, 35},
        {QStringLiteral("PRINCIPIO_ATIVO"), QString::fromUtf8("Princípio Ativo"),
         QString::fromUtf8("Os princípios ativos dos medicamentos: localize, cadastre e altere."), QString::fromUtf8("Código"),
         false, false, false, 50},
    };
    return kDefinicoes[static_cast<int>(tipo)];
}

std::unique_ptr<TConsulta> ListarCadastro(TDados& d, TTipoCadastro tipo, bool porCodigo, bool decrescente,
                                          const QString& texto) {
    const TDefinicaoCadastro& def = Definicao(tipo);
    const QString t = texto.trimmed();
    QString onde;
    QVariant valor;
    if (!t.isEmpty()) {
        // The search follows the order column. In code order, "12" finds code 12 alone in a
        // numeric register, while in units it is a prefix and matches every abbreviation that
        // begins with it.
        if (porCodigo && def.CodigoDigitado) {
            onde = QStringLiteral(" where CODIGO starting with :BUSCA");
            valor = t;
        } else if (porCodigo) {
            bool ok = false;
            const qint64 n = t.toLongLong(&ok);
            onde = QStringLiteral(" where CODIGO = :BUSCA");
            valor = ok ? QVariant(n) : QVariant(qint64(-1));  // not a whole number: lists nothing
        } else if (def.BuscaPorParte && PesquisaPorParte(d, d.idEmpresa)) {
            onde = QStringLiteral(" where DESCRICAO containing :BUSCA");
            valor = t;
        } else {
            onde = QStringLiteral(" where DESCRICAO starting with :BUSCA");
            valor = t;
        }
    }
    const QString colunas = def.TemAtivo ? QStringLiteral("CODIGO, DESCRICAO, ATIVO") : QStringLiteral("CODIGO, DESCRICAO");
    // With a blank search `onde` is empty and the whole list comes back. The typed text is never
    // put into the SQL itself.
    auto q = std::make_unique<TConsulta>(
        d.Conexao, QStringLiteral("select %1 from %2%3 order by %4%5")
                       .arg(colunas, def.Tabela, onde, porCodigo ? QStringLiteral("CODIGO") : QStringLiteral("DESCRICAO"),
                            decrescente ? QStringLiteral(" desc") : QStringLiteral(" asc")));
    // BUSCA exists in the statement only when a where clause was added, so it is bound under the
    // same condition.
    if (!onde.isEmpty()) q->Param(QStringLiteral("BUSCA")) = valor;
    q->Abrir();
    return q;
}

TRegistroSimples NovoRegistro(TDados& d, TTipoCadastro tipo) {
    TRegistroSimples r;
    // A typed code is left null here for the user to fill in; the other registers take the next
    // number before the user types anything.
    if (!Definicao(tipo).CodigoDigitado)
        r.Codigo = d.Numerador(Definicao(tipo).Tabela, QStringLiteral("CODIGO"), QStringLiteral("N"));
    return r;
}

TRegistroSimples LerRegistro(TDados& d, TTipoCadastro tipo, const QVariant& codigo) {
    const TDefinicaoCadastro& def = Definicao(tipo);
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, DESCRICAO%1 from %2 where CODIGO = :C%3")
                               .arg(def.TemAtivo ? QStringLiteral(", ATIVO") : QString(), def.Tabela,
                                    tipo == TTipoCadastro::Grupo ? QStringLiteral(" and EMPRESA = :E") : QString()));
    q.Param(QStringLiteral("C")) = codigo;
    if (tipo == TTipoCadastro::Grupo) q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    TRegistroSimples r;
    r.Novo = false;
    r.Codigo = codigo;
    // When no row matches, the caller gets the requested code with an empty description and Novo
    // false, not an exception.
    if (q.Vazia()) return r;
    r.Descricao = q.Campo(1).ComoTexto().trimmed();
    // ATIVO is column 2 only in registers that have it, so the TemAtivo test must come first to
    // avoid reading a column that was not selected. Anything but "N", a blank included, counts as
    // active.
    r.Ativo = !def.TemAtivo || q.Campo(2).ComoTexto().trimmed() != QLatin1String("N");
    return r;
}

// The record is normalised in place, so the caller sees the trimmed, upper-case values even when
// the save is refused. The checks stop at the first problem, before any transaction starts.
TRecusaCadastro GravarRegistro(TDados& d, TTipoCadastro tipo, TRegistroSimples& r) {
    const TDefinicaoCadastro& def = Definicao(tipo);
    r.Descricao = r.Descricao.trimmed().toUpper();
    if (def.CodigoDigitado) {
        const QString sigla = r.Codigo.toString().trimmed().toUpper();
        if (sigla.isEmpty()) return {QStringLiteral("Falta preencher"), QStringLiteral("Digite a Sigla !"), QStringLiteral("codigo")};
        // The length is measured after trimming: " kgs " becomes "KGS" and passes, "CAIX" is
        // refused.
        if (sigla.size() > 3)
            return {QStringLiteral("Sigla longa demais"),
                    QString::fromUtf8("A sigla da unidade tem no máximo 3 letras, que é o que o cadastro de produtos e as "
                                      "notas fiscais guardam."),
                    QStringLiteral("codigo")};
        r.Codigo = sigla;
    }
    if (r.Descricao.isEmpty())
        return {QStringLiteral("Falta preencher"), QString::fromUtf8("Digite o Descrição!"), QStringLiteral("nome")};
    // A longer name is cut without a message: a unit keeps its first 30 characters, a group its
    // first 35.
    r.Descricao = r.Descricao.left(def.TamanhoNome);
    QString sql;
    switch (tipo) {
    case TTipoCadastro::Grupo:
        sql = r.Novo ? QStringLiteral("insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (:E, :C, :D, :A)")
                     : QStringLiteral("update GRUPO set DESCRICAO = :D, ATIVO = :A where CODIGO = :C and EMPRESA = :E");
        break;
    case TTipoCadastro::Marca:
        sql = r.Novo ? QStringLiteral("insert into MARCA (CODIGO, DESCRICAO, ATIVO) values (:C, :D, :A)")
                     : QStringLiteral("update MARCA set DESCRICAO = :D, ATIVO = :A where CODIGO = :C");
        break;
    case TTipoCadastro::Unidade:
        sql = r.Novo ? QStringLiteral("insert into UNIDADE (CODIGO, DESCRICAO) values (:C, :D)")
                     : QStringLiteral("update UNIDADE set DESCRICAO = :D where CODIGO = :C");
        break;
    case TTipoCadastro::Principio:
        sql = r.Novo ? QStringLiteral("insert into PRINCIPIO_ATIVO (CODIGO, DESCRICAO) values (:C, :D)")
                     : QStringLiteral("update PRINCIPIO_ATIVO set DESCRICAO = :D where CODIGO = :C");
        break;
    }
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta q(d.Conexao, sql, &tr);
        q.Param(QStringLiteral("C")) = r.Codigo;
        q.Param(QStringLiteral("D")).ComoTexto(r.Descricao);
        // ATIVO and EMPRESA are bound only for the types whose SQL above names them; the
        // conditions here and the statements in the switch must change together.
        if (def.TemAtivo) q.Param(QStringLiteral("A")).ComoTexto(r.Ativo ? QStringLiteral("S") : QStringLiteral("N"));
        if (tipo == TTipoCadastro::Grupo) q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        q.Executar();
    });
    LogInfo(QStringLiteral("Produtos"), r.Novo ? QStringLiteral("cadastro incluido") : QStringLiteral("cadastro alterado"),
            def.Tabela + QStringLiteral(" | ") + r.Codigo.toString() + QStringLiteral(" | ") + r.Descricao);
    // Cleared only after the write succeeded and the log line has read it. If the write raises,
    // Novo stays true and another attempt is still an insert; after a success, saving the same
    // record again is an update.
    r.Novo = false;
    return {};
}
