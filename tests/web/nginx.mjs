// Debian's nginx serving a folder as a school's web server would: Debian's own list of types,
// no caching header of its own (the browser then keeps files by guesswork, from their dates),
// ETag and Last-Modified from the files, and the Content-Security-Policy of docs/INSTALL.md. It
// runs on loopback, as whoever runs the test, with every file of its own in `state`.
//   const server = await startNginx(folder, state); server.url; server.requests(); await server.close();
import { spawn } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { freePort, strictPolicy, waitFor } from './browser.mjs';

export async function startNginx(folder, state, { port = 0 } = {}) {
  await mkdir(state, { recursive: true });
  // A port that another process takes meanwhile fails the start: another one is tried.
  for (let attempt = 0; ; attempt += 1) {
    try {
      return await startOn(folder, state, port || await freePort());
    } catch (error) {
      if (port || attempt === 4)
        throw error;
    }
  }
}

async function startOn(folder, state, port) {
  const at = (name) => path.join(state, name);
  // Run by root, nginx hands its requests to workers of an unprivileged user, which may not
  // enter a folder that only its owner can.
  const asRoot = process.getuid?.() === 0 ? 'user root root;' : '';
  await writeFile(at('nginx.conf'), `${asRoot}
worker_processes 1;
daemon off;
pid ${at('nginx.pid')};
events { worker_connections 64; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  access_log ${at('access.log')};
  client_body_temp_path ${at('body')};
  proxy_temp_path ${at('proxy')};
  fastcgi_temp_path ${at('fastcgi')};
  uwsgi_temp_path ${at('uwsgi')};
  scgi_temp_path ${at('scgi')};
  server {
    listen 127.0.0.1:${port};
    root ${folder};
    location / {
      add_header Content-Security-Policy "${strictPolicy}" always;
    }
  }
}
`);
  await writeFile(at('access.log'), '');
  const nginx = spawn('/usr/sbin/nginx', ['-p', state, '-c', at('nginx.conf'), '-e', at('error.log')], { stdio: 'ignore' });
  const ended = new Promise((resolve) => nginx.on('exit', resolve));
  const url = `http://127.0.0.1:${port}`;
  const said = async () => (await readFile(at('error.log'), 'utf8').catch(() => '')).trim();
  try {
    await waitFor('nginx to answer', async () => {
      if (nginx.exitCode !== null)
        throw new Error(`nginx ended with ${nginx.exitCode}: ${await said()}`);
      return fetch(`${url}/`, { method: 'HEAD' }).then(() => true, () => false);
    }, 20000);
  } catch (error) {
    nginx.kill();
    throw error;
  }
  return {
    url,
    port,
    // The paths asked for since the last call, in order.
    requests: async () => {
      const lines = (await readFile(at('access.log'), 'utf8')).split('\n').filter(Boolean);
      await writeFile(at('access.log'), '');
      return lines.map((line) => line.split('"')[1]?.split(' ')[1]);
    },
    close: async () => {
      nginx.kill('SIGQUIT');
      await ended;
    },
  };
}
