#include "fiscal/files/Dados1601.h"

#include "core/data/Dados.h"
#include "fiscal/files/SpedConfig.h"
#include "platform/db/Consulta.h"

namespace {
// The company's rows: typed for it, or staged by one of its runs.
const char* const kDaEmpresa = "(FK_EMPRESA = :E OR FK_SPED IN (SELECT CODIGO FROM SPED WHERE FK_EMPRESA = :E))";

// Money of the table (numeric 18,2).
const Decimal kMaximo(99999999999999999LL, 2);

TRecusa Recusa(const QString& mensagem, const QString& campo)
{
    return TRecusa::Aviso(QStringLiteral("Dados 1601"), mensagem, campo);
}
}

namespace Dados1601 {
bool GradeHabilitada(TDados& dados, int empresa)
{
    const TLinhaSpedConfig c = TSpedConfig::Ler(dados, empresa);
    return c.IndCart.trimmed() == QLatin1String("S") && c.Config1601.trimmed().toUpper() == QLatin1String("M");
}

bool Tem1601(TDados& dados, int empresa)
{
    if (TSpedConfig::Ler(dados, empresa).IndCart.trimmed() != QLatin1String("S"))
        return false;
    TConsulta q(dados.Conexao, QStringLiteral("SELECT COUNT(*) FROM SPED_1601 WHERE %1").arg(QLatin1String(kDaEmpresa)));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Abrir();
    return q.Campo(0).ComoInt64() > 0;
}

QList<TLinha1601> Listar(TDados& dados, int empresa)
{
    TConsulta q(dados.Conexao, QStringLiteral("SELECT CODIGO, COD_PART_IP, COD_PART_IT, TOT_VS, TOT_ISS, TOT_OUTROS FROM SPED_1601 "
                                              "WHERE %1 ORDER BY CODIGO").arg(QLatin1String(kDaEmpresa)));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Abrir();
    QList<TLinha1601> linhas;
    for (; !q.Eof(); q.Proximo()) {
        TLinha1601 l;
        l.Codigo = q.Campo(0).ComoInteiro();
        l.CodPartIp = q.Campo(1).ComoTexto().trimmed();
        l.CodPartIt = q.Campo(2).ComoTexto().trimmed();
        l.TotVs = q.Campo(3).ComoDecimal().ComEscala(2);
        l.TotIss = q.Campo(4).ComoDecimal().ComEscala(2);
        l.TotOutros = q.Campo(5).ComoDecimal().ComEscala(2);
        linhas << l;
    }
    return linhas;
}

QList<QPair<QString, QString>> Administradoras(TDados& dados)
{
    TConsulta q(dados.Conexao, QStringLiteral("SELECT CODIGO, RAZAO FROM PESSOA WHERE ADM = 'S' ORDER BY RAZAO"));
    q.Abrir();
    QList<QPair<QString, QString>> lista;
    for (; !q.Eof(); q.Proximo()) {
        const QString codigo = QStringLiteral("3") + QString::number(q.Campo(0).ComoInt64());
        lista << qMakePair(codigo, codigo + QStringLiteral(" - ") + q.Campo(1).ComoTexto().trimmed());
    }
    return lista;
}

QString CodigoDoParticipante(const QString& texto)
{
    const int fim = texto.indexOf(QStringLiteral(" - "));
    return (fim < 0 ? texto : texto.left(fim)).trimmed();
}

TRecusa LerValor(const QString& texto, const QString& campo, Decimal& valor)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor = Decimal(0, 2);
        return {};
    }
    const std::optional<Decimal> v = Decimal::LerDigitado(t);
    if (!v)
        return Recusa(QStringLiteral("Valor inválido: digite apenas números, com vírgula nos centavos (ex.: 1234,56)."), campo);
    if (*v < Decimal(0, 2))
        return Recusa(QStringLiteral("O valor não pode ser negativo."), campo);
    if (*v > kMaximo || v->Escala() > 2 && v->Truncado(2) != *v)
        return Recusa(QStringLiteral("Valor fora do limite: no máximo 999.999.999.999.999,99, com até dois decimais."), campo);
    valor = v->ComEscala(2);
    return {};
}

TRecusa Gravar(TDados& dados, int empresa, int usuario, TLinha1601& l)
{
    l.CodPartIp = CodigoDoParticipante(l.CodPartIp);
    l.CodPartIt = l.CodPartIt.trimmed();
    bool ehAdministradora = false;
    for (const auto& [codigo, texto] : Administradoras(dados))
        ehAdministradora = ehAdministradora || codigo == l.CodPartIp;
    if (!ehAdministradora)
        return Recusa(QStringLiteral("Escolha a administradora de pagamentos na lista (pessoas marcadas como administradora)."),
                      QStringLiteral("COD_PART_IP"));
    if (l.CodPartIt.size() > 20)
        return Recusa(QStringLiteral("O código do intermediador tem no máximo 20 caracteres."), QStringLiteral("COD_PART_IT"));
    for (const auto& [valor, campo] : {qMakePair(l.TotVs, "TOT_VS"), qMakePair(l.TotIss, "TOT_ISS"), qMakePair(l.TotOutros, "TOT_OUTROS")})
        if (valor < Decimal(0, 2) || valor > kMaximo)
            return Recusa(QStringLiteral("O valor não pode ser negativo nem passar de 999.999.999.999.999,99."), QString::fromLatin1(campo));
    bool gravou = true;
    dados.GravarAtomico(QStringLiteral("registro 1601 digitado"), [&] {
        if (l.Codigo == 0) {
            TConsulta g(dados.Conexao, QStringLiteral("SELECT GEN_ID(GEN_SPED_1601_ID, 1) FROM RDB$DATABASE"), &dados.Transacao);
            g.Abrir();
            l.Codigo = g.Campo(0).ComoInteiro();
            TConsulta i(dados.Conexao, QStringLiteral("INSERT INTO SPED_1601 (CODIGO, COD_PART_IP, COD_PART_IT, TOT_VS, TOT_ISS, TOT_OUTROS, "
                                                      "FK_EMPRESA, FK_USUARIO) VALUES (:C, :IP, :IT, :VS, :ISS, :OU, :E, :U)"),
                        &dados.Transacao);
            i.Param(QStringLiteral("C")).ComoInteiro(l.Codigo);
            i.Param(QStringLiteral("IP")).ComoTexto(l.CodPartIp);
            i.Param(QStringLiteral("IT")).ComoTexto(l.CodPartIt);
            i.Param(QStringLiteral("VS")).ComoDecimal(l.TotVs);
            i.Param(QStringLiteral("ISS")).ComoDecimal(l.TotIss);
            i.Param(QStringLiteral("OU")).ComoDecimal(l.TotOutros);
            i.Param(QStringLiteral("E")).ComoInteiro(empresa);
            i.Param(QStringLiteral("U")).ComoInteiro(usuario);
            i.Executar();
            return;
        }
        TConsulta u(dados.Conexao, QStringLiteral("UPDATE SPED_1601 SET COD_PART_IP = :IP, COD_PART_IT = :IT, TOT_VS = :VS, TOT_ISS = :ISS, "
                                                  "TOT_OUTROS = :OU, FK_USUARIO = :U WHERE CODIGO = :C AND %1").arg(QLatin1String(kDaEmpresa)),
                    &dados.Transacao);
        u.Param(QStringLiteral("C")).ComoInteiro(l.Codigo);
        u.Param(QStringLiteral("IP")).ComoTexto(l.CodPartIp);
        u.Param(QStringLiteral("IT")).ComoTexto(l.CodPartIt);
        u.Param(QStringLiteral("VS")).ComoDecimal(l.TotVs);
        u.Param(QStringLiteral("ISS")).ComoDecimal(l.TotIss);
        u.Param(QStringLiteral("OU")).ComoDecimal(l.TotOutros);
        u.Param(QStringLiteral("U")).ComoInteiro(usuario);
        u.Param(QStringLiteral("E")).ComoInteiro(empresa);
        u.Executar();
        gravou = u.RegistrosAfetados() == 1;
    });
    // Another company's row (or one cleared meanwhile) is not this company's to change.
    if (!gravou)
        return Recusa(QStringLiteral("Este total não existe mais nos dados desta empresa: abra a aba de novo."), QStringLiteral("COD_PART_IP"));
    return {};
}

void LimparDados(TDados& dados, int empresa)
{
    dados.GravarAtomico(QStringLiteral("limpeza do registro 1601"), [&] {
        TConsulta d(dados.Conexao, QStringLiteral("DELETE FROM SPED_1601 WHERE %1").arg(QLatin1String(kDaEmpresa)), &dados.Transacao);
        d.Param(QStringLiteral("E")).ComoInteiro(empresa);
        d.Executar();
    });
}
}
