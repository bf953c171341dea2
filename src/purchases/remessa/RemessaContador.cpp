#include "purchases/remessa/RemessaContador.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "ui/reports/WhatsApp.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <zip.h>

namespace {
const QString kArea = QStringLiteral("Contador");

QString DaEmpresa(TDados& d, const char* coluna) {
    TConsulta q(d.Conexao, QStringLiteral("select %1 from EMPRESA where CODIGO = :E").arg(QLatin1String(coluna)));
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed();
}
}  // namespace

void InstalarRemessaContador() { DefinirRemessaContador(std::make_shared<TRemessaContador>()); }

TRemessaContador::TContato TRemessaContador::DoCadastro(TDados& d, const QString& emailGuardado) {
    TConsulta q(d.Conexao, QStringLiteral("select EMAIL, FONE from CONTADOR where FK_EMPRESA = :E order by CODIGO"));
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const QString email = q.Campo(0).ComoTexto().trimmed(), fone = q.Campo(1).ComoTexto().trimmed();
        const bool escolhido = emailGuardado.isEmpty() ? !(email.isEmpty() && fone.isEmpty())
                                                       : email.compare(emailGuardado, Qt::CaseInsensitive) == 0;
        if (!escolhido) continue;
        LogInfo(kArea, QStringLiteral("contato do contador vindo do cadastro"), email + QStringLiteral(" / ") + fone);
        return {email, fone};
    }
    return {};
}

QString TRemessaContador::Email(TDados& d) {
    const QString guardado = DaEmpresa(d, "EMAIL_CONTADOR");
    return guardado.isEmpty() ? DoCadastro(d, {}).email : guardado;
}

QString TRemessaContador::Fone(TDados& d) {
    QString fone;
    try {
        fone = DaEmpresa(d, "FONE_CONTADOR");
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("telefone do contador nao pode ser lido"), QString::fromUtf8(e.what()));
    }
    return fone.isEmpty() ? DoCadastro(d, DaEmpresa(d, "EMAIL_CONTADOR")).fone : fone;
}

void TRemessaContador::GuardarContato(TDados& d, const QString& email, const QString& fone, const QString& modulo) {
    const QString e = email.trimmed();
    if (!e.isEmpty()) {
        try {
            if (e != DaEmpresa(d, "EMAIL_CONTADOR"))
                EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
                    TConsulta q(d.Conexao, QStringLiteral("update EMPRESA set EMAIL_CONTADOR = :M where CODIGO = :E"), &tr);
                    q.Param("M").ComoTexto(e.left(100));
                    q.Param("E").ComoInteiro(d.idEmpresa);
                    q.Executar();
                });
        } catch (const std::exception& x) {
            LogAviso(modulo, QStringLiteral("e-mail do contador nao pode ser guardado"), QString::fromUtf8(x.what()));
        }
    }
    if (fone.trimmed().isEmpty()) return;
    try {
        // As typed, with or without its mask.
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TConsulta q(d.Conexao, QStringLiteral("update EMPRESA set FONE_CONTADOR = :F where CODIGO = :E"), &tr);
            q.Param("F").ComoTexto(fone.left(20));
            q.Param("E").ComoInteiro(d.idEmpresa);
            q.Executar();
        });
    } catch (const std::exception& x) {
        LogAviso(modulo, QStringLiteral("telefone do contador nao pode ser guardado"), QString::fromUtf8(x.what()));
    }
}

qint64 TRemessaContador::TamanhoDe(const QString& arquivo) {
    const QFileInfo f(arquivo);
    return f.exists() ? f.size() : 0;
}

bool TRemessaContador::PacoteVazio(const QString& arquivo) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, erro);
        const QString motivo = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw Excecao(QString::fromUtf8("O arquivo %1 não é um .zip que dê para ler: %2").arg(QFileInfo(arquivo).fileName(), motivo));
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    zip_discard(z);
    return n == 0;
}

bool TRemessaContador::ConfirmarSeVazio(const QString& pacote) {
    if (!PacoteVazio(pacote)) return true;
    return Confirmar(QStringLiteral("Arquivo vazio"),
                     QString::fromUtf8("Não há nota com XML no período: o arquivo saiu VAZIO.\rEnviar assim mesmo ao contador?"), {}, {},
                     QStringLiteral("Sim"), QString::fromUtf8("Não"));
}

TEnvioContador TRemessaContador::Mandar(TDados& d, const QString& titulo, const QString& pacote, const QString& mensagem,
                                        const QString& origem, const QString& modulo, QString& fone) {
    if (!QFileInfo::exists(pacote)) {
        Avisar(QStringLiteral("Falta gerar o arquivo"), QStringLiteral("Clique em Gerar arquivo antes de mandar pelo WhatsApp."));
        return ecCancelado;
    }
    // The size first: a package that cannot go never asks for a number.
    const qint64 tamanho = TamanhoDe(pacote);
    if (tamanho > Limite) {
        const QString mb = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(tamanho) / 1024 / 1024, 'f', 1);
        Avisar(QStringLiteral("Arquivo grande demais para o WhatsApp"),
               QStringLiteral("O arquivo tem ") + mb + QString::fromUtf8(" MB e o limite do envio é de 10 MB.") + "\r" +
                   QStringLiteral("Mande por e-mail, ou feche o mês em dois períodos menores."));
        return ecCancelado;
    }
    if (!ConfirmarSeVazio(pacote)) return ecCancelado;
    const QString numero = TWhatsApp::PedirNumero(titulo, fone, QStringLiteral("Contador"));
    if (numero.isEmpty()) return ecCancelado;
    TWhatsApp::GarantirServidor();
    LogPasso(modulo, QStringLiteral("enviando o fechamento do mes pelo Falador"), pacote);
    const TWhatsResultado r = TWhatsApp::Enviar(numero, mensagem, pacote, origem, QStringLiteral("Contador"), DaEmpresa(d, "RAZAO"));
    if (r == TWhatsResultado::wrEnfileirada || r == TWhatsResultado::wrEnfileiradaSemServidor) {
        fone = numero;
        LogInfo(modulo, QStringLiteral("fechamento do mes na fila do Falador"), numero);
        return ecEnfileirado;
    }
    Avisar(titulo, TWhatsApp::DescreverResultado(r));
    LogErro(modulo, QStringLiteral("fechamento do mes pelo Falador"), TWhatsApp::DescreverResultado(r));
    return ecFalhou;
}

bool TRemessaContador::MandarPeloWhatsApp(TDados& d, const QString& titulo, const QString& pacote, const QString& mensagem,
                                          const QString& origem, const QString& modulo, QString& fone) {
    return Mandar(d, titulo, pacote, mensagem, origem, modulo, fone) == ecEnfileirado;
}
