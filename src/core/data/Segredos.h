#pragma once
// Stored secrets: passwords, tokens and keys the program hands to an outside
// party (mail server, tax-authority and PIX services, card service, the
// sales-force app's database...). Every writer stores them through
// ProtegerSegredo and every reader reads them through LerSegredo.
//
// Stored form: the mark "$AR1$" followed by base64 of nonce (12 bytes),
// AES-256-GCM ciphertext and tag (16 bytes), the mark authenticated with them.
// The 32-byte key lives outside the database, in the file "segredos.chave" of
// the program folder (64 hexadecimal digits, mode 0600), created at the first
// protection. Every computer that reads the secrets needs a copy of that file,
// as it needs Conexao.dat.
#include "platform/base/Excecao.h"

#include <QString>
#include <QStringList>

// The key file cannot be created, read or holds something that is not a key.
class ESegredo : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("ESegredo"); }
};

// The stored form of a secret (empty for an empty text). Each call draws a new
// nonce, so the same secret is stored differently every time. Raises ESegredo
// when the key file cannot be created or read.
QString ProtegerSegredo(const QString& aTexto);

// The clear text of a value stored in column `aCampo` ("COLUNA" or
// "TABELA.COLUNA"). A value in the stored form gives its clear text when it
// deciphers under this installation's key; when it does not (no key file here,
// another installation's key, an altered value) it is never used as the
// secret: it reads as empty and an ERRO line names the column. Any other value
// is an older one: the sales-force app credentials of CONFIG (DATABASE_APP,
// USUARIO_APP, SENHA_APP) and VENDAS_PARAMETROS.EMAILSENHA were kept scrambled
// and are read back through Crypt "D", which raises EEmbaralhamento when the
// value cannot be read (the caller treats the column as unreadable); every
// other column was kept in clear and is taken as it is (a clear text that
// merely begins with the mark among them). USUARIOS.SENHA_APP must be named
// with its table: bare "SENHA_APP" is the CONFIG column.
QString LerSegredo(const QString& aValor, const QString& aCampo);

// LerSegredo for a caller that treats an unreadable column as empty: the
// failure is logged at ERRO in `aArea`, naming the column.
QString LerSegredoOuVazio(const QString& aValor, const QString& aCampo, const QString& aArea);

// True when the value is in the stored form and deciphers under the key.
bool EhSegredoProtegido(const QString& aValor);
// True when the value is in the stored form, whether or not it deciphers here.
bool EstaNaFormaGuardada(const QString& aValor);

// What a save writes for a column that holds `aValor`: the value itself when
// already in the stored form (even one this computer cannot decipher),
// otherwise the older value read back and protected. Raises as LerSegredo and
// ProtegerSegredo do.
QString SegredoParaGravar(const QString& aValor, const QString& aCampo);

class TConexao;
// The stored form of a secret about to be written to the database of
// `aConexao`. A computer without the key file refuses (ESegredo, naming the
// missing file) when that database already holds values in the stored form:
// a new key would make secrets the other computers cannot read.
QString ProtegerSegredoNoBanco(TConexao& aConexao, const QString& aTexto);
// Whether some secret column of the database holds a value in the stored form.
bool BancoGuardaSegredosProtegidos(TConexao& aConexao);
bool ExisteChaveDosSegredos();

// Characters the stored form of `aTexto` takes (for column widths and the
// length checks of the screens that protect as the user types).
int TamanhoDoSegredoProtegido(const QString& aTexto);

// The secret columns, as "TABELA.COLUNA"; no other column is stored this way.
const QStringList& ColunasDeSegredo();
bool EhColunaDeSegredo(const QString& tabela, const QString& coluna);

// Path of this installation's key file.
QString ArquivoDaChaveDosSegredos();
